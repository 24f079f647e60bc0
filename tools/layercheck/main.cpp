// Links one layer of src/platform/ with only the layers below it (see CMakeLists.txt): if the layer
// calls into a layer above, this program does not link.
int main() {}
