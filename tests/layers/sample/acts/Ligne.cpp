// Refused: an area writes a control of the main window.
void ecrit() { common::FenetrePrincipale->txtSolde->setText("0,00"); }  // <- refused
