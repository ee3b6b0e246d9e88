// Refused: a dialog of the appointment book reads its main window's fields.
// (No include of its header: the name alone is refused.)
int duree() { return appointments::carnet::FrmEntree::instance().DureeRDV; }  // <- refused
