// An engine source of the self-test's folder (configured, never compiled).
