#pragma once

// The command ids of the program: every menu item, accelerator, tool-bar and
// palette button, and every command that a handler serves without a visible
// item. This header is the one place where an id is written as a number; the
// values are fixed, as stored settings (the user buttons' codes) and the
// framework's own commands rely on them. Ids 57344 and above are the
// framework's standard commands; the program's own lie from 32768 up.
// A "First"/"Last" pair names a run of consecutive ids served as a range.

using CommandId = int;

// The range that every command id lies in.
constexpr CommandId kCommandIdMin = 32768;
constexpr CommandId kCommandIdMax = 65535;

// File menu.
constexpr CommandId kCmdFileNew = 57600;
constexpr CommandId kCmdFileOpen = 57601;
constexpr CommandId kCmdFileClose = 57602;
constexpr CommandId kCmdFileSave = 57603;
constexpr CommandId kCmdFileSaveAs = 57604;
constexpr CommandId kCmdFilePrintSetup = 57606;
constexpr CommandId kCmdFilePrint = 57607;
constexpr CommandId kCmdFilePrintDirect = 57608; // prints without the print dialog
constexpr CommandId kCmdFilePrintPreview = 57609;
constexpr CommandId kCmdRecentFileFirst = 57616; // "Dernier fichier ouvert", then the older entries
constexpr CommandId kCmdRecentFileLast = 57631;
constexpr CommandId kCmdExportMidi = 32771;
constexpr CommandId kCmdImportMidi = 32772;
constexpr CommandId kCmdExportMac = 33091;
constexpr CommandId kCmdPreferences = 32773;
constexpr CommandId kCmdAppExit = 57665;

// Edit menu.
constexpr CommandId kCmdEditCopy = 57634;
constexpr CommandId kCmdEditCut = 57635;
constexpr CommandId kCmdEditPaste = 57637;
constexpr CommandId kCmdEditUndo = 57643;
constexpr CommandId kCmdEditRedo = 57644;
constexpr CommandId kCmdEditErase = 32774;

// View menu: the palettes' show and hide switches.
constexpr CommandId kCmdPaletteGeneral = 33025;
constexpr CommandId kCmdPaletteNotes = 32865;
constexpr CommandId kCmdPaletteDynamics = 32866;
constexpr CommandId kCmdPaletteArticulations = 32867;
constexpr CommandId kCmdPaletteClefs = 32868;
constexpr CommandId kCmdPaletteText = 32869;
constexpr CommandId kCmdPaletteSymbols1 = 32870;
constexpr CommandId kCmdPaletteSymbols2 = 32871;
constexpr CommandId kCmdPaletteSymbols3 = 32872;
constexpr CommandId kCmdShowAllPalettes = 32873;
constexpr CommandId kCmdHideAllPalettes = 32874;
constexpr CommandId kCmdPaletteAudio = 32875; // also starts playback
constexpr CommandId kCmdPaletteCounter = 32859;
constexpr CommandId kCmdShowTransport = 33069; // refreshes and shows the transport palette
constexpr CommandId kCmdShowCounter = 33070;

// View menu: zoom.
constexpr CommandId kCmdZoom50 = 33071; // "50%" .. "400%": the fixed zooms
constexpr CommandId kCmdZoom75 = 33072;
constexpr CommandId kCmdZoom100 = 33073;
constexpr CommandId kCmdZoom150 = 33074;
constexpr CommandId kCmdZoom200 = 33075;
constexpr CommandId kCmdZoom400 = 33076;
constexpr CommandId kCmdZoomOther = 33077;
constexpr CommandId kCmdZoomFitPage = 33078;
constexpr CommandId kCmdZoomFitWidth = 33079;
constexpr CommandId kCmdZoomIn = 33080;
constexpr CommandId kCmdZoomOut = 33081;

// View menu: the rest.
constexpr CommandId kCmdViewPreview = 33064;
constexpr CommandId kCmdViewToolbar = 59392;
constexpr CommandId kCmdViewStatusBar = 59393;
constexpr CommandId kCmdToolbarSetup = 32775;
constexpr CommandId kCmdViewMargins = 33065;
constexpr CommandId kCmdShowHideRests = 33083;
constexpr CommandId kCmdShowHideStems = 33084;
constexpr CommandId kCmdShowHideNotes = 33085;
constexpr CommandId kCmdShowHideTuplets = 33086;
constexpr CommandId kCmdShowHideOptions = 33082;
constexpr CommandId kCmdBackToScore = 32860;
constexpr CommandId kCmdMixer = 33050;

// Score menu.
constexpr CommandId kCmdPageLayout = 32776;
constexpr CommandId kCmdStaffSetup = 32777;
constexpr CommandId kCmdTempo = 32778;
constexpr CommandId kCmdTimeSignature = 32779;
constexpr CommandId kCmdChangeVelocity = 32780;
constexpr CommandId kCmdKeySignature = 32781;
constexpr CommandId kCmdMeasureNumbers = 32782;
constexpr CommandId kCmdBarLines = 32783;
constexpr CommandId kCmdVoiceOptions = 32784;
constexpr CommandId kCmdSpacingOptions = 32786;
constexpr CommandId kCmdInstrumentNameOptions = 32787;
constexpr CommandId kCmdMeasuresPerSystem = 32788;
constexpr CommandId kCmdSystemsPerPage = 32789;
constexpr CommandId kCmdAddPages = 32790;
constexpr CommandId kCmdAddMeasures = 32791;
constexpr CommandId kCmdAddStaves = 32792;
constexpr CommandId kCmdRemovePages = 32793;
constexpr CommandId kCmdRemoveMeasures = 32794;
constexpr CommandId kCmdRemoveStaves = 32795;
constexpr CommandId kCmdEndings = 32796;
constexpr CommandId kCmdCodas = 32797;
constexpr CommandId kCmdTimeSignatureOptions = 32798;
constexpr CommandId kCmdCenterSystems = 32800;
constexpr CommandId kCmdCenterStaves = 32801;
constexpr CommandId kCmdRepeatOptions = 32802;
constexpr CommandId kCmdTempoMarkOptions = 32803;

// Notes menu.
constexpr CommandId kCmdTies = 32804;
constexpr CommandId kCmdTuplets = 32805;
constexpr CommandId kCmdSpacing = 32807;
constexpr CommandId kCmdAutoBeaming = 32808;
constexpr CommandId kCmdAutoSpacing = 32809;
constexpr CommandId kCmdAutoBeamingOptions = 32810;
constexpr CommandId kCmdSubgroupOptions = 32811;
constexpr CommandId kCmdAccidentalOptions = 32814;
constexpr CommandId kCmdStemsUp = 32815;
constexpr CommandId kCmdStemsDown = 32816;
constexpr CommandId kCmdChangeDurations = 32817;
constexpr CommandId kCmdArticulations = 32818;
constexpr CommandId kCmdTransposition = 32819;
constexpr CommandId kCmdNoteOptions = 32820;
constexpr CommandId kCmdTieOptions = 32821;
constexpr CommandId kCmdTupletOptions = 32822;
constexpr CommandId kCmdNoteHeads = 32824; // no menu item
constexpr CommandId kCmdSharp = 32900;
constexpr CommandId kCmdFlat = 32901;
constexpr CommandId kCmdBeamOnBeat = 33027;
constexpr CommandId kCmdBeamSelection = 33028;
constexpr CommandId kCmdCrossStaffBeams = 33029;
constexpr CommandId kCmdSubgroupAddBeam = 33030;
constexpr CommandId kCmdSubgroupRemoveBeam = 33031;
constexpr CommandId kCmdSubgroupInvertBeams = 33032;
constexpr CommandId kCmdNatural = 33035;
constexpr CommandId kCmdEnharmonic = 33036;
constexpr CommandId kCmdSlantedBeams = 33087;
constexpr CommandId kCmdGraceNotes = 33088;

// Tools menu and the edit handles.
constexpr CommandId kCmdHideHandles = 33041;
constexpr CommandId kCmdPartExtraction = 33042;
constexpr CommandId kCmdDynamicsOptions = 33043;
constexpr CommandId kCmdGoToPage = 33044;
constexpr CommandId kCmdHandlesStems = 33045;
constexpr CommandId kCmdHandlesTies = 33046;
constexpr CommandId kCmdHandlesStaves = 33047;
constexpr CommandId kCmdHandlesBarLine = 33048;
constexpr CommandId kCmdHandlesSlurs = 33049;
constexpr CommandId kCmdHandlesTuplets = 33055;
constexpr CommandId kCmdHandlesLines = 33095;
constexpr CommandId kCmdHandlesRectangles = 33104;
constexpr CommandId kCmdHandlesGroups = 33107;
constexpr CommandId kCmdHandlesEllipses = 33108;
constexpr CommandId kCmdFontTable = 33090;
constexpr CommandId kCmdHandleLeft = 33109; // the arrow keys nudge the selected handle
constexpr CommandId kCmdHandleRight = 33110;
constexpr CommandId kCmdHandleUp = 33111;
constexpr CommandId kCmdHandleDown = 33112;

// MIDI menu.
constexpr CommandId kCmdPlay = 33051;
constexpr CommandId kCmdStop = 33052;
constexpr CommandId kCmdRecordingSetup = 33053;
constexpr CommandId kCmdPanic = 33118;

// Window and help menus, and the window list the framework appends.
constexpr CommandId kCmdWindowNew = 57648;
constexpr CommandId kCmdWindowArrange = 57649;
constexpr CommandId kCmdWindowCascade = 57650;
constexpr CommandId kCmdWindowTile = 57651;
constexpr CommandId kCmdAppAbout = 57664;
constexpr CommandId kCmdWindowListFirst = 65280;
constexpr CommandId kCmdWindowListLast = 65295;

// Main tool bar. The zoom, voice and page boxes stand in the places of their
// placeholder buttons.
constexpr CommandId kCmdZoomBox = 32842;
constexpr CommandId kCmdVoiceBox = 32863;
constexpr CommandId kCmdPageBox = 32864;
constexpr CommandId kCmdCursorArrow = 32829;
constexpr CommandId kCmdCursorInsert = 32830;
constexpr CommandId kCmdCursorEraser = 32831;
constexpr CommandId kCmdUserButtonFirst = 32844; // the eight user buttons
constexpr CommandId kCmdUserButtonLast = 32851;
constexpr CommandId kCmdToolbarDisabled = 32854; // always shown disabled
constexpr CommandId kCmdRedraw = 32855;
constexpr CommandId kCmdToolbarGoToPage = 32862;

// Commands that no menu, tool bar or accelerator carries and whose handlers do nothing.
constexpr CommandId kCmdInertFirst = 32832;
constexpr CommandId kCmdInertLast = 32839;
constexpr CommandId kCmdInertA = 33102;
constexpr CommandId kCmdInertB = 33103;

// "Notes" palette, in the order of its items: each note, then its rest.
constexpr CommandId kCmdToolDoubleWholeNote = 32877;
constexpr CommandId kCmdToolDoubleWholeRest = 32878;
constexpr CommandId kCmdToolWholeNote = 32879;
constexpr CommandId kCmdToolWholeRest = 33037;
constexpr CommandId kCmdToolHalfNote = 32881;
constexpr CommandId kCmdToolHalfRest = 32880;
constexpr CommandId kCmdToolQuarterNote = 32884;
constexpr CommandId kCmdToolQuarterRest = 32885;
constexpr CommandId kCmdToolEighthNote = 32886;
constexpr CommandId kCmdToolEighthRest = 32887;
constexpr CommandId kCmdTool16thNote = 32888;
constexpr CommandId kCmdTool16thRest = 32889;
constexpr CommandId kCmdTool32ndNote = 32890;
constexpr CommandId kCmdTool32ndRest = 32891;
constexpr CommandId kCmdTool64thNote = 32894;
constexpr CommandId kCmdTool64thRest = 32893;
constexpr CommandId kCmdTool128thNote = 33026;
constexpr CommandId kCmdTool128thRest = 32895;
constexpr CommandId kCmdToolGraceNoteSwitch = 32896;
constexpr CommandId kCmdToolDot = 32897;
constexpr CommandId kCmdToolDoubleDot = 32898;
constexpr CommandId kCmdToolTripleDot = 32899;
constexpr CommandId kCmdToolSharp = 33038;
constexpr CommandId kCmdToolFlat = 33039;
constexpr CommandId kCmdToolDoubleSharp = 32902;
constexpr CommandId kCmdToolNatural = 33040;
constexpr CommandId kCmdToolDoubleFlat = 32904;
constexpr CommandId kCmdToolAccidentalParenthesesSwitch = 32905;
constexpr CommandId kCmdToolQuarterSharp = 32906;
constexpr CommandId kCmdToolQuarterFlat = 32907;
constexpr CommandId kCmdToolThreeQuarterSharp = 32908;
constexpr CommandId kCmdToolThreeQuarterFlat = 32909;
constexpr CommandId kCmdToolNaturalUp = 32910;
constexpr CommandId kCmdToolNaturalDown = 32911;

// "Dynamiques" palette: the seventeen marks, then the hairpin (the last).
constexpr CommandId kCmdToolDynamicsFirst = 32912;
constexpr CommandId kCmdToolDynamicsLast = 32929;

// "Articulations" palette.
constexpr CommandId kCmdToolAccent = 32930;
constexpr CommandId kCmdToolDoubleAccent = 32931;
constexpr CommandId kCmdToolStaccato = 32932;
constexpr CommandId kCmdToolTenuto = 32933;
constexpr CommandId kCmdToolMarcatoUp = 32934;
constexpr CommandId kCmdToolMarcatoDown = 32935;
constexpr CommandId kCmdToolSmallMarcatoUp = 32936;
constexpr CommandId kCmdToolSmallMarcatoDown = 32937;
constexpr CommandId kCmdToolAccentTenuto = 32938;
constexpr CommandId kCmdToolTenutoAccent = 32939;
constexpr CommandId kCmdToolAccentStaccato = 32940;
constexpr CommandId kCmdToolStaccatoAccent = 32941;
constexpr CommandId kCmdToolTenutoStaccato = 32942;
constexpr CommandId kCmdToolStaccatoTenuto = 32943;

// "Clés" palette.
constexpr CommandId kCmdToolTrebleClef = 32944;
constexpr CommandId kCmdToolBassClef = 32945;
constexpr CommandId kCmdToolTrebleClefUp = 32946;
constexpr CommandId kCmdToolTrebleClefDown = 32947;
constexpr CommandId kCmdToolBassClefDown = 32948;
constexpr CommandId kCmdToolAltoClef = 32949;
constexpr CommandId kCmdToolCClefVariant = 32950; // the C clef last chosen in the C-clef dialog
constexpr CommandId kCmdToolPercussionClef = 32951;
constexpr CommandId kCmdToolLinesClef = 32952;
constexpr CommandId kCmdToolClefUnused = 33022; // no handler: shown disabled

// "Texte" palette.
constexpr CommandId kCmdToolText = 32953;
constexpr CommandId kCmdToolLyrics = 32954;
constexpr CommandId kCmdToolChordDiagram = 33094;

// "Symbols 1" palette: items in id order; one id in the run is a switch.
constexpr CommandId kCmdToolSymbols1First = 32955;
constexpr CommandId kCmdToolOrnamentParenthesesSwitch = 32966;
constexpr CommandId kCmdToolSymbols1Last = 32976;

// "Symbols 2" and "Symbols 3" palettes: a run of items in id order and one more item.
constexpr CommandId kCmdToolSymbols2First = 32978;
constexpr CommandId kCmdToolSymbols2Last = 32998;
constexpr CommandId kCmdToolStringDamp = 33023;
constexpr CommandId kCmdToolSymbols3First = 32999;
constexpr CommandId kCmdToolSymbols3Last = 33021;
constexpr CommandId kCmdToolBartokPizzicatoBelow = 33024;

// Graphics palette and the graphic-object commands.
constexpr CommandId kCmdGraphicsLine = 33096;
constexpr CommandId kCmdGraphicsRectangle = 33097;
constexpr CommandId kCmdGraphicsEllipse = 33098;
constexpr CommandId kCmdGraphicsRoundRectangle = 33099;
constexpr CommandId kCmdGraphicsLineTypeMenu = 33100;
constexpr CommandId kCmdGraphicsSpecialLineMenu = 33101; // the popup of line ends
constexpr CommandId kCmdGraphicsThicknessMenu = 33113;   // the popup of thicknesses
constexpr CommandId kCmdGroupGraphics = 33105;
constexpr CommandId kCmdUngroupGraphics = 33106;
constexpr CommandId kCmdSymbolLibrary = 33114; // "Bibliothèque de symboles..." (Outils)
constexpr CommandId kCmdLineTypeFirst = 33200;
constexpr CommandId kCmdLineTypeLast = 33202;
constexpr CommandId kCmdSpecialLineFirst = 33300;
constexpr CommandId kCmdSpecialLineLast = 33313;
constexpr CommandId kCmdLineThicknessFirst = 33314;
constexpr CommandId kCmdLineThicknessLast = 33317;
