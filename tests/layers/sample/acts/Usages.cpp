// Uses read as the compiler reads them.
// Refused: a control of the main window reached over two lines.
void remet() {
    common::FenetrePrincipale  // <- refused
        ->txtTotActes->setText(QString());
}
// Refused: patient numbers read by the standard library's conversions.
long long lit(const std::string& numPatient) { return std::stoll(numPatient); }  // <- refused
long long litC(const char* cptid) { return atoll(cptid); }  // <- refused
// Allowed: the same names in a comment or a text are no use.
// common::FenetrePrincipale->txtSolde->setText(QString());
const char* const aide = "common::FenetrePrincipale->txtSolde, sessionModifiable()";
// Allowed: a name that only contains a control's name.
void autre(Fenetre& f) { f.txtSoldeAncien->setText(QString()); }
