// A test of the windows, not a source of the window library.
