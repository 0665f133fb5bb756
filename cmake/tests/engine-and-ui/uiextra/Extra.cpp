// An engine source in a folder whose name only starts with ui.
