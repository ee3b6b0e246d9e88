#!/bin/sh
# The backup of the database layer's write check (platform/db/WriteCheck.h). The layer refuses, in the
# test build, every UPDATE or DELETE of a table a window shows made outside a comparison of the row as
# read or a declaration of why none is needed, whatever builds the statement: it sees every statement
# the suite runs. This check reads the code the suite may not run: a write of rows there must sit in a
# function that compares the rows as read (common/donnees/LigneLue.h: VerifieLigneLue,
# VerifieLignesSuivies, VerifieValeursLues, SupprimeLignesSuivies) or declares a
# platform::db::WriteWithoutComparison with its reason, directly or through a function of its own file
# that does (or that calls one that does). Two workstations may have the same row open; a save must
# never silently undo what the other saved meanwhile.
#
# The sources are read as the compiler reads them (CheckWriteBack.py, over SourceTokens.py: comments
# aside, adjacent literals joined, names whole). Counted as such a write, in the program's folders: a
# text that changes or replaces rows (UPDATE ... SET, DELETE ... FROM, INSERT OR REPLACE, REPLACE INTO,
# an upsert), the literals of one sum read as one text; a recordset's edit or deleteRow, an edit
# through a twin table (editThroughTwin), a saved action query run by name (runQuery, or execute with
# the query's name), a record class's SQLUpdate or SQLDelete. The function is the one whose body holds
# the write, named as written under its classes (clsCabinet::SQLUpdate, Services::Enregistre); a write
# in the initializer of a declaration outside any function goes under the declared name. The reasons of
# the writes that need no comparison are at the writes, in the declarations the layer sees; the list
# below keeps only what the layer has no declaration for: the record classes' primitives (each call is
# counted where it is made) and the tables of this workstation's own files, which the schema does not
# count as shown.
#
#   sh CheckWriteBack.sh <source folder> [--liste] [--self-test]
# Prints each unchecked write as "file:line: function: statement", then what to do, and fails when
# there is one or when an entry of the list has no unchecked write left; with --liste, also each
# checked or allowed write's function ("verifiee" or "autorisee"), for a survey. --self-test: the
# refused lines must be exactly the sample tree's lines marked "// <- refused". Needs python3-clang.
set -eu
root="${1:?source folder}"
shift

# file|function|why the layer has no declaration for it (one entry a line, no apostrophe: the list is one shell text)
autorisees='
appointments/RendezVous.cpp|EcritPatientRendu|the hand-over table of this workstation (ChangePatient.mdb, program folder): no window of another writes it
chart/VuesPlanBouche.cpp|ecritStaging|the chart view work table of this workstation (ActesPlanBouche.mdb, program folder), refilled at each drawing
common/documents/ImpressionHistorique.cpp|PrepareImprimeHisto|the history print table of this workstation (ImprimeHisto.mdb, program folder), refilled at each print
mainwindow/Chemins.cpp|EnregistreChemins|the folders of this installation, in its own file (CheminMolvex.mdb), set by the first start or the folders window
mainwindow/Passation.cpp|remplaceLigne|the hand-over tables of this workstation (PatientCarnetRDV.mdb, program folder), replaced in one transaction
mainwindow/Passation.cpp|RemetPatientRenduAZero|the hand-over table of this workstation (ChangePatient.mdb, program folder): its mark reset in the transaction that reads it
common/enregistrements/clsCabinet.cpp|clsCabinet::SQLUpdate|record class primitive: each call of SQLUpdate is counted where it is called
common/enregistrements/clsCabinet.cpp|clsCabinet::SQLDelete|record class primitive: each call of SQLDelete is counted where it is called (the program makes none)
common/enregistrements/clsEnregistrement.cpp|Enregistrement::texteDelete|the text of the deletion primitive: each call of SQLDelete is counted where it is called
common/enregistrements/clsEnregistrement.cpp|Enregistrement::texteUpdate|the text of the update primitive: each call of SQLUpdate is counted where it is called
common/enregistrements/clsEnregistrement.h|ClasseACleEntiere::SQLUpdate|record class primitive: each call of SQLUpdate is counted where it is called
common/enregistrements/clsEnregistrement.h|ClasseACleEntiere::SQLDelete|record class primitive: each call of SQLDelete is counted where it is called (the program makes none)
common/enregistrements/clsPraticien.cpp|clsPraticien::SQLUpdate|record class primitive: each call of SQLUpdate is counted where it is called
common/enregistrements/clsPraticien.cpp|clsPraticien::SQLDelete|record class primitive: each call of SQLDelete is counted where it is called (the program makes none)
mainwindow/MajStructureBases.cpp|kRequetesActes|the texts of the saved queries of the acts, set by the structure upgrade: the write-back query runs only through editThroughTwin, counted where it is called
'

exec "${MOLVEX_PYTHON:-/usr/bin/python3}" "$(dirname "$0")/CheckWriteBack.py" "$root" "$autorisees" "$@"
