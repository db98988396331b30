// Headless platform: filled in by the platform services.
