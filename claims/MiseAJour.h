#pragma once
// The look for a newer version of the program while the workstation is connected for a transmission:
// when the maker's update server offers one and the user agrees, its installer is downloaded into the
// data root's Impression folder, where the start-up version check offers it.
void VerifieMiseAJour();
