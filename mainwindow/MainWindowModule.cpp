// The main window area: start-up, the main windows Histo and Histo2, the history.
namespace mainwindow {
int moduleAnchor = 0;
}
