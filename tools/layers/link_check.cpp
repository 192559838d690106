// Linked with one folder's whole library and the folders it may use, and never run: the
// link fails when that folder calls a name defined only in a folder above it.
int main() { return 0; }
