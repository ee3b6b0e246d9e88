#!/bin/sh
# Checks that every write that changes or removes rows a window shows goes through the row check:
# the write's function compares, inside its write transaction, what it changes with what the window
# read (common/donnees/LigneLue.h: VerifieLigneLue, VerifieLignesSuivies, VerifieValeursLues), directly or
# through a function of its own file that does. Two workstations may have the same row open; a save
# must never silently undo what the other saved meanwhile.
#
# The sources are read as the compiler reads them (CheckWriteBack.py, over SourceTokens.py: comments
# aside, adjacent literals joined, names whole). Counted as such a write, in the program's folders: a
# text that changes or replaces rows (UPDATE ... SET, DELETE ... FROM, INSERT OR REPLACE, REPLACE INTO,
# an upsert), the literals of one sum read as one text; a recordset's edit or deleteRow, an edit
# through a twin table (editThroughTwin), a saved action query run by name (runQuery, or execute with
# the query's name), a record class's SQLUpdate or SQLDelete. The function is the one whose body holds
# the write, named as written under its classes (clsCabinet::SQLUpdate, Services::Enregistre); a write
# in the initializer of a declaration outside any function goes under the declared name. A write that
# needs no check is on the list below, by file and function, with its reason on one line: rows no
# window shows (work tables, counters, marks), an insert-only save, a write made in the same
# transaction as its read (nothing shown in between), a predicate update that states in its WHERE what
# it changes, a deletion by a counter key (AUTOINCREMENT: never handed out again). A deletion by a key
# that is handed out again (a largest + 1, the row id of a table without a counter, a name) compares
# the row as read instead, as any write back does.
#
#   sh CheckWriteBack.sh <source folder> [--liste] [--self-test]
# Prints each unchecked write as "file:line: function: statement", then what to do, and fails when
# there is one or when an entry of the list has no unchecked write left; with --liste, also each
# checked or allowed write's function ("verifiee" or "autorisee"), for a survey. --self-test: the
# refused lines must be exactly the sample tree's lines marked "// <- refused". Needs python3-clang.
set -eu
root="${1:?source folder}"
shift

# file|function|why no check is needed (one entry a line, no apostrophe: the list is one shell text)
autorisees='
acts/ActesSoins.cpp|SupprimeLignePlan|deletion of a plan line by NumActe, a counter key (AUTOINCREMENT) never handed out again: the line the chart shows, or none
acts/catalogue/ParamPlanBoucheRegles.cpp|EnregistreMatierePlanBouche|one colour chosen for one material, set by its key: what the user chose, no other value written back
acts/honoraires/NotesHonoraires.cpp|EcritImpHonoraire|ImpHonoraire is the fee note print table of this workstation, refilled at each print
acts/reglements/Comptes.cpp|SupprimeCompte|the account deleted as listed, compared in the unit (SupprimeLignesSuivies); then the predicate update of the claims account that named it
appointments/Configurations.cpp|EnregistreConfiguration|the other configurations lose the default mark: a predicate update beside the checked save
appointments/Creneaux.cpp|SupprimeRDV|deletion of an appointment by RefRDV, a counter key (AUTOINCREMENT) never handed out again: the one the book shows, or none
appointments/Purge.cpp|EnregistrePurge|deletion of the appointments before a date: a predicate delete
appointments/RendezVous.cpp|MetAJourCarnet|structure upgrade of the book: predicate updates of empty columns
appointments/RendezVous.cpp|EcritPatientRendu|the hand-over table of this workstation (BasesPoste): the patient handed to the book
appointments/RendezVous.cpp|BasculePresent|the arrival mark flipped only if the appointment still holds what the book showed, compared in its transaction
chart/VuesPlanBouche.cpp|SupprimeLignesPlanBouche|deletion of chart lines by NumActe, a counter key (AUTOINCREMENT) never handed out again: the lines the chart shows, or none
chart/VuesPlanBouche.cpp|ecritStaging|the chart view work table of this workstation, refilled at each drawing
claims/historique/SuppressionFSE.cpp|EnregistreSuppressionFSE|deletion of a claim the claims service has just deleted, by its number (counted by the service, never given twice), and predicate updates of its acts (validation cleared where it names that claim)
claims/socle/ValidationActes.cpp|ValideActesDansUnite|validation of acts: predicate updates of the acts of the sheet, in the unit that reads them
claims/socle/EtatsFSE.cpp|EnregistreEtatsFSE|claim states from the return files: predicate updates keyed by claim and lot
claims/transmission/EnvoiFSE.cpp|marqueEnvoyees|marks the claims sent: a predicate update of their state
claims/transmission/Lots.cpp|EnregistreMiseAJourLots|lot states from the return files: predicate updates keyed by lot
common/donnees/PatientRepair.cpp|VerifiePatients|the repair of damaged patient rows at start, before any window shows them
common/regles/Historique.cpp|RemplitAffichageHisto|AffichageHisto is the history work table, rebuilt from the stored lines
common/regles/Historique.cpp|litHisto|running balances of the history work table, computed from the stored lines
common/regles/SoldePatient.cpp|remetRelanceAZero|resets the reminder counter, read and written in the one transaction of the posting
common/regles/SoldePatient.cpp|AjouteAuSolde|adds to the balance, read and written in the one transaction (a sum, never a value shown)
common/regles/SoldePatient.cpp|RecalculeSoldesPatients|balances recomputed from the stored lines in the one transaction
common/documents/FichePatientTextes.cpp|EnregistrePatientAImprimer|the patient print table of this workstation, refilled at each print
common/documents/FichePatientTextes.cpp|VidePatientAImprimer|the patient print table of this workstation, emptied
common/documents/ImpressionHistorique.cpp|PrepareImprimeHisto|the history print table of this workstation, refilled at each print
common/passerelles/ActionsHisto.cpp|supprimeLigneHisto|a line of the history work table of this workstation (AffichageHisto, BasesPoste), rebuilt from the stored lines
common/passerelles/ActionsHisto.cpp|SupprimeLigneSimple|deletion of an act, comment or prescription by its counter key (AUTOINCREMENT), never handed out again, with its work line; the validation of an act read in the same transaction
common/passerelles/ActionsHisto.cpp|SupprimeReglement|deletion of a payment by NumReglement, a counter key (AUTOINCREMENT) never handed out again, its receipt number (handed out again) compared with the one read and the balance subtracted in the same unit
common/passerelles/ActionsHisto.cpp|libereActe|clears the validation of an act: a single state set in the transaction that reads it
common/passerelles/ActionsHisto.cpp|MarqueActeFait|marks an act done: a single state set in the transaction that reads it
common/enregistrements/clsCabinet.cpp|clsCabinet::SQLUpdate|record class primitive: each call of SQLUpdate is counted where it is called
common/enregistrements/clsCabinet.cpp|clsCabinet::SQLDelete|record class primitive: each call of SQLDelete is counted where it is called (the program makes none)
common/enregistrements/clsEnregistrement.cpp|Enregistrement::texteDelete|the text of the deletion primitive: each call of SQLDelete is counted where it is called
common/enregistrements/clsEnregistrement.cpp|Enregistrement::texteUpdate|the text of the update primitive: each call of SQLUpdate is counted where it is called
common/enregistrements/clsEnregistrement.h|ClasseACleEntiere::SQLUpdate|record class primitive: each call of SQLUpdate is counted where it is called
common/enregistrements/clsEnregistrement.h|ClasseACleEntiere::SQLDelete|record class primitive: each call of SQLDelete is counted where it is called (the program makes none)
common/enregistrements/clsPraticien.cpp|clsPraticien::SQLUpdate|record class primitive: each call of SQLUpdate is counted where it is called
common/enregistrements/clsPraticien.cpp|clsPraticien::SQLDelete|record class primitive: each call of SQLDelete is counted where it is called (the program makes none)
documents/ModelesDivers.cpp|GestionNouveauDevis|the quote print table of this workstation, refilled at each print
followup/Impayes.cpp|ChangeNumRelance|the reminder level, a counter set in the transaction that reads it
followup/LettresRelance.cpp|EnregistreRelance|the reminder counter, read and increased in the one transaction
followup/LettresRelance.cpp|ImprimeListeEtat|the listing print table of this workstation, refilled at each print
followup/LettresRelance.cpp|CreeNiveauRelance|the letter path of a new reminder level, written in the transaction that creates it
followup/RelancePatientEnCours.cpp|EnregistreLettreRelance|the reminder counter, read and increased in the one transaction
mainwindow/Chemins.cpp|EnregistreChemins|the folders of this installation, in its own file, set by the first start or the folders window
mainwindow/MajStructureBases.cpp|lisTypeCabinet|structure upgrade: a predicate update of an empty column
mainwindow/MajStructureBases.cpp|convertitMontantsFamille|structure upgrade: amounts converted in place, once
mainwindow/MajStructureBases.cpp|kRequetesActes|the texts of the saved queries of the acts, set by the structure upgrade: the write-back query runs only through editThroughTwin, counted where it is called
mainwindow/Passation.cpp|remplaceLigne|the hand-over tables of this workstation (PatientCarnetRDV, BasesPoste): the patient and practitioner handed to the appointment book, replaced in one transaction
mainwindow/Passation.cpp|modifiePremiereLigne|the patient and practitioner remembered for the next start: one mark set on the first Cabinet row in the transaction that reads it, no value a window shows written back
mainwindow/Passation.cpp|RemetPatientRenduAZero|the hand-over table: its mark reset in the transaction that reads it
mainwindow/Sauvegarde.cpp|NoteDerniereSauvegarde|the date of the last backup (LastSave.mdb), a mark the backup sets: no value a window shows written back
ortho/DemandesEntente.cpp|ClotureDemandesEntente|the latest request set to the state the menu offered, read in the one transaction and refused when already so
patient/Alarmes.cpp|SupprimeAlarmes|deletion of reminders by IdAlarme, a counter key (AUTOINCREMENT) never handed out again: those the list shows, or none
patient/Liens.cpp|EnregistreLienFamilial|a link set by choosing a patient (an action, not a form written back), its rules checked in the same transaction
patient/Liens.cpp|EnregistreLienAssure|a link set by choosing a patient (an action, not a form written back)
patient/ListingsPatients.cpp|EnregistreCorrections|the post-code and town corrections: predicate updates that name the old value
patient/ListingsPatients.cpp|LimiteFichesVisualisees|the list of records seen of the practice (ListingPatientsVisu.mdb), trimmed to its hundred newest: a predicate delete counted and made in one write
patient/Patient.cpp|EnregistreSuppressionPatient|deletion of a patient and his lines by Cptid, a counter key (AUTOINCREMENT) never handed out again
prescriptions/FichierMedicaments.cpp|RenommeFamille|a family renamed: the first row of the name the editor shows (the one value it shows of a family), found in the write transaction, a predicate on that name
prescriptions/ImpressionOrdonnance.cpp|PrepareImprimeOrdonnance|the prescription print table of this workstation, refilled at each print
quotes/Devis.cpp|renumerote|quote line numbers shifted in the transaction of a checked insert
quotes/DocumentsDevis.cpp|RemplitImprimeDevis|the quote print table of this workstation, refilled at each print
settings/MotsDePasse.cpp|EnregistreMotsDePasse|a password replaced once the old one is checked: a secret, never shown
settings/ReglagesImpression.cpp|EnregistreReglagesImpression|print margins and fonts of this workstation, in its own files (BasesPoste)
'

exec "${MOLVEX_PYTHON:-/usr/bin/python3}" "$(dirname "$0")/CheckWriteBack.py" "$root" "$autorisees" "$@"
