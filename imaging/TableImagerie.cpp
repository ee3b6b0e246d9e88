/*
 * Maps an imaging choice to the program's name and to the function that starts it. The table is
 * built once, on the first call, and both lookups then use the choice directly as an index into
 * it. EntreeDuChoix decides what may run from a given window, while NomEntreeImagerie only gives
 * the text.
 */
#include "imaging/TableImagerie.h"

#include "imaging/Angelo.h"
#include "imaging/Cdr.h"
#include "imaging/CdrWindows.h"
#include "imaging/Digora.h"
#include "imaging/FlashDent.h"
#include "imaging/ProImage.h"
#include "imaging/Saray.h"
#include "imaging/Sidexis.h"
#include "imaging/VixWin.h"
#include "imaging/DexisTrophy.h"
#include "imaging/SoproMediaDent.h"

namespace imaging {

// A row's position must equal its ChoixImagerie value, since the lookups index by position and do
// not read the choix field. A row inserted in the middle would shift the later choices to the
// wrong program; a new choice goes at the end with the next number.
const std::vector<EntreeImagerie>& TableImagerie() {
    // One line per choice. The 800x600 window serves 1 to 6 and 8 to 18.
    static const std::vector<EntreeImagerie> table{
        {ChoixAucun, "", nullptr, false, ""},
        {ChoixAngelo, "ANGELO", &BrancheAngelo, true, "BrancheAngelo"},
        {ChoixAngeloRvgs, "ANGELO RVGS", &BrancheAngeloRvgs, true, "BrancheAngeloRvgs"},
        {ChoixWAngelo, "WANGELO", &BrancheWAngelo, true, "BrancheWAngelo"},
        {ChoixSaray, "SARAY", &BrancheSaray, true, "BrancheSaray"},
        {ChoixSarayMedipro, "SARAY MEDIPRO.", &BrancheSarayMedipro, true, "BrancheSarayMedipro"},
        {ChoixSaray95, "SARAY 95", &BrancheSaray95, true, "BrancheSaray95"},
        {ChoixRvg, "RVG", nullptr, false, ""},  // no program of its own: the button starts nothing
        {ChoixDigora150, "Digora 1.50", &BrancheDigora, true, "BrancheDigora"},
        {ChoixDigora151, "Digora 1.51", &BrancheDigora, true, "BrancheDigora"},
        {ChoixDexis, "Dexis", &BrancheDexis, true, "BrancheDexis"},
        {ChoixSidexis, "Sidexis", &BrancheSidexis, true, "BrancheSidexis"},
        {ChoixTrophy, "Trophy", &BrancheTrophy, true, "BrancheTrophy"},
        {ChoixCdr, "CDR", &BrancheCdr, true, "BrancheCdr"},
        {ChoixFlashDent, "Flash-dent", &BrancheFlashDent, true, "BrancheFlashDent"},
        {ChoixVixWin, "VixWin", &BrancheVixWin, true, "BrancheVixWin"},
        {ChoixCdrWindows, "CDR for Windows", &BrancheCdrWindows, true, "BrancheCdrWindows"},
        {ChoixProImage, "ProImage (Senz-A-Ray)", &BrancheProImage, true, "BrancheProImage"},
        {ChoixSopro, "SOPRO - Imaging", &BrancheSopro, true, "BrancheSopro"},
        {ChoixMediaDent, "MédiaDent", &BrancheMediaDent, false, "BrancheMediaDent"},
        {ChoixDigora21, "Digora 2.1", &BrancheDigora21, false, "BrancheDigora21"},
    };
    return table;
}

// The pointer refers into the static table, so it stays valid and the caller must not delete it.
// For choice 19, Histo2 gets nullptr because that row's histo2 is false, while another window gets
// the MédiaDent row.
const EntreeImagerie* EntreeDuChoix(std::optional<int> choix, FenetreImagerie fenetre) {
    if (!choix || *choix < 0) return nullptr;
    const auto& table = TableImagerie();
    if (std::size_t(*choix) >= table.size()) return nullptr;
    const EntreeImagerie& e = table[std::size_t(*choix)];
    if (!e.branche || (fenetre == FenetreImagerie::Histo2 && !e.histo2)) return nullptr;
    return &e;
}

// Looks at neither the branch nor the window: 7 gives "RVG" although EntreeDuChoix returns nullptr
// for it.
QString NomEntreeImagerie(int choix) {
    const auto& table = TableImagerie();
    if (choix < 0 || std::size_t(choix) >= table.size()) return {};
    return QString::fromUtf8(table[std::size_t(choix)].entree);
}

}  // namespace imaging
