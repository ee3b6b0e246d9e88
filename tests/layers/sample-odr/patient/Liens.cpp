namespace {
struct Aide {};  // each file's own, as in the header
}
void f() {
    struct Locale {};  // inside a function: its own
}
