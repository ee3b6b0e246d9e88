#pragma once
// Printing the agreement forms on their pre-printed paper, placed on the 144 x 240-twip grid of
// claims/ImpressionPosition.h with the margins and the practitioner's position file of the care sheet.
class EntExeN;

// One copy of the executed-agreement form filled from the window's lines and totals. False when
// nothing was printed (the form would leave the page, or the printer failed).
bool ImprimeEntenteExecutee(EntExeN& f);
