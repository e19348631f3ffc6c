#pragma once

class Document;
class WindowZuna;

// The command context of one family of command dialogs: the document and the
// score window of the last command of the family, published by the
// constructor for the family's dialogs and apply routines. Instances hold nothing.
//
// Each command of the family is a pair: its open routine runs the command's
// dialog modally for the published window; when the dialog ends with OK, its
// apply routine reads the dialog's results while the dialog still exists and
// changes the score in one edit step, which one Undo takes back. A cancelled
// dialog changes nothing. The Run routines publish the current score window
// and open the dialog: the handlers of the menu items and of the user
// buttons that run the same commands.
class TaskMeasure {
public:
    TaskMeasure(Document* document, WindowZuna* window);

    static Document* GetDocument() { return _document; }
    static WindowZuna* GetWindow() { return _window; }

    // "Barres de mesure": the bar-line kind on the left or right side of a run
    // of measures, and the bar-line format of the whole score.
    static void RunBarlines();
    static void OpenBarlines();
    static void ApplyBarlines();

    // "Armure": a key signature for a run of measures on the selected staves
    // or on all staves, the notes moved to the new key on request; the
    // dialog's choices are kept in the document for its next opening.
    static void RunKeySignature();
    static void OpenKeySignature();
    static void ApplyKeySignature();

    // "Indication de mesure": a meter for a run of measures.
    static void RunTimeSignature();
    static void OpenTimeSignature();
    static void ApplyTimeSignature();

    // "Ajout de mesures": empty measures before or after a measure.
    static void RunAddMeasures();
    static void OpenAddMeasures();
    static void ApplyAddMeasures();

    // "Suppression de mesures": a run of measures with their contents; a run
    // that covers every measure is refused and changes nothing.
    static void RunRemoveMeasures();
    static void OpenRemoveMeasures();
    static void ApplyRemoveMeasures();
    // "Nb. de mesures par système": every system, or the systems that hold a
    // run of measures, deal their measures anew so that each holds the count;
    // the systems then start with the clef and key in force.
    static void RunMeasuresPerSystem();
    static void OpenMeasuresPerSystem();
    static void ApplyMeasuresPerSystem();

    // "Nb. de systèmes par page": every page, or a run of pages, holds the count of systems.
    static void RunSystemsPerPage();
    static void OpenSystemsPerPage();
    static void ApplySystemsPerPage();

    // The clef and key signature of every system start made again in the
    // document, on the port and sheet of the window that shows it (the
    // current score window, else the drawing context's); installed at
    // start-up as the structure operations' refresher.
    static void RefreshSystemStartSymbols(Document* document);

    // "Tempo": a metronome mark, or an accelerando or rallentando, over a
    // stretch from a beat of one measure to a beat of another.
    static void RunTempo();
    static void OpenTempo();
    static void ApplyTempo();

    // "Terminaisons": a repeat ending over a run of measures, relabelled or removed.
    static void RunEndings();
    static void OpenEndings();
    static void ApplyEndings();

    // "Codas, renvois": a jump or sign text at the end of a measure.
    static void RunCodas();
    static void OpenCodas();
    static void ApplyCodas();

    // "Numéros de mesure": which measures show their number, from which
    // measure and with which first number, and the numbers' font, frame and
    // place; the measures are numbered anew.
    static void RunMeasureNumbers();
    static void OpenMeasureNumbers();
    static void ApplyMeasureNumbers();

    // "Configuration des indications de mesure": placement, form, font,
    // hiding and offsets with which time signatures are inserted.
    static void RunTimeSignatureOptions();
    static void OpenTimeSignatureOptions();
    static void ApplyTimeSignatureOptions();

    // "Configuration des indications métronomiques": placement, place and
    // fonts of the metronome marks, and the note value new marks show.
    static void RunMetronomeOptions();
    static void OpenMetronomeOptions();
    static void ApplyMetronomeOptions();

    // "Configuration des répétitions": the fonts of repeat endings and codas.
    static void RunRepeatOptions();
    static void OpenRepeatOptions();
    static void ApplyRepeatOptions();

    // "Configuration des noms d'instrument": which systems and pages carry
    // the instrument names; the first systems are indented anew.
    static void RunInstrumentNameOptions();
    static void OpenInstrumentNameOptions();
    static void ApplyInstrumentNameOptions();

private:
    static Document* _document;
    static WindowZuna* _window;
};
