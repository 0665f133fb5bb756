// A window source of the self-test's folder.
