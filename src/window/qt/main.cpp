// Placeholder entry point while the window adapter is being built.
int main() { return 0; }
