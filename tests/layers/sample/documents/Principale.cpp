// Refused: an area asks the main window for its window and reaches one of its controls by name.
QString solde() { return common::FenetrePrincipale->fenetre()->control(QStringLiteral("txtSolde"))->text(); }  // <- refused
