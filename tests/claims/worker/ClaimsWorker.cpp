// A second workstation validating care sheets on the same data folder (MOLVEX_ROOT comes from the
// caller): validate <patient> <act>...: one validation per act, printing each letter drawn, one a line.
// Exit code 0 when done, 2 on a database error (its text on standard error).
#include "claims/FeuilleSoins.h"
#include "common/Globals.h"
#include "platform/db/DbError.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 3) return 1;
    CheminProgramme = QStringLiteral("C:\\Molvex");
    CheminDonnees = QStringLiteral("C:\\Molvex");
    CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    const long long patient = std::atoll(argv[2]);
    try {
        for (int i = 3; i < argc; ++i) {
            const ValidationFeuille v = EnregistreValidationFeuille(patient, {std::atoll(argv[i])});
            std::printf("%s\n", qPrintable(v.lettre));
            std::fflush(stdout);
        }
    } catch (const platform::db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 2;
    }
    return 0;
}
