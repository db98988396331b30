// The balance simulator: bots play the real game headless for hours of game time in seconds.
#include "sim/SimApp.h"

int main(int argc, char** argv) {
  return lumora::SimMain(argc, argv);
}
