// The module's code all lives in the plug-in library; the linker pulls the
// descriptor in by name.
