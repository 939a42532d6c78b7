#!/usr/bin/env python3
"""Writes the shipped language files data/lang_<model>_<lang>.xml from one description.

Every language file of a radio model holds the same sections, keys and attributes; only the
texts differ between languages. Describing all files here keeps the codes, counts and band
plans identical across languages and lets the two radio families share what they have in
common. The build copies the XML files as they are committed; run this script after editing
it and commit its output together with it:

    python3 data/tools/make_lang_files.py
"""

from __future__ import annotations

import os
import sys
from xml.sax.saxutils import escape, quoteattr

DATA_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Model index, family, channel count (1 KB family) and tone tables of each display model.
MODELS = {
    "Q5": dict(model=0, family="1k", chnum=16, ctc=38, ctc_upper=2503, dcs=83),
    "Q5PLUS": dict(model=1, family="1k", chnum=32, ctc=50, ctc_upper=2541, dcs=104),
    "Q5PRO": dict(model=2, family="1k", chnum=32, ctc=50, ctc_upper=2541, dcs=105),
    "Q7PLUS": dict(model=3, family="8k", ctc=50, ctc_upper=2541, dcs=105),
    "Q7PRO": dict(model=4, family="8k", ctc=50, ctc_upper=2541, dcs=105),
}

# Which languages each model ships in.
LANGUAGES = {
    "Q5": ["en"],
    "Q5PLUS": ["en", "de"],
    "Q5PRO": ["en"],
    "Q7PLUS": ["en", "de"],
    "Q7PRO": ["en"],
}

LANGUAGE_NAMES = [("en", "English"), ("de", "Deutsch")]

# Frequency ranges of the 1 KB family. The identification block at 0x3D0 (16 hex digits) names
# the range; its first byte is the model byte (FF, 31, 32) and the third byte the range. The
# first entry of each list is the identification a new image carries.
FREQRANGE_1K = {
    0: [("FFFF0000FFFFFF00", "400", "470", "UHF"),
        ("FFFF0100FFFFFF00", "136", "174", "VHF"),
        ("FFFF0200FFFFFF00", "400", "480", "UHF")],
    1: [("313503FF9001E001", "400", "470", "UHF"),
        ("313501FF9001E001", "136", "174", "VHF"),
        ("313504FF9001E001", "400", "480", "UHF")],
    2: [("323503FF9001E001", "400", "470", "UHF"),
        ("323501FF9001E001", "136", "174", "VHF"),
        ("323504FF9001E001", "400", "480", "UHF")],
}

# Frequency-range codes of the 8 KB family (byte 0x1881, bits 7, 6 and 3): code text, band
# limits in MHz, channel count and the name of the variant image in m<model>/<file>.dat.
# PMR446 has 8 or 16 channels and LPD433 69; the combined plans give the 77 and 85 channel
# layouts whose rows read CH-P.. and CH-L...
RANGES_8K = [
    # code, lower, upper, channels, file, en text, de text
    ("88", "400", "470", 256, "uhf_400_470",
     "UHF 400–470 MHz (256 channels)", "UHF 400–470 MHz (256 Kanäle)"),
    ("80", "400", "480", 256, "uhf_400_480",
     "UHF 400–480 MHz (256 channels)", "UHF 400–480 MHz (256 Kanäle)"),
    ("48", "136", "174", 256, "vhf_136_174",
     "VHF 136–174 MHz (256 channels)", "VHF 136–174 MHz (256 Kanäle)"),
    ("00", "446", "446.2", 16, "pmr446",
     "PMR446 (16 channels)", "PMR446 (16 Kanäle)"),
    ("08", "433", "446.1", 77, "lpd433_pmr446_8",
     "LPD433 + PMR446 (77 channels)", "LPD433 + PMR446 (77 Kanäle)"),
    ("40", "433", "446.2", 85, "lpd433_pmr446_16",
     "LPD433 + PMR446 (85 channels)", "LPD433 + PMR446 (85 Kanäle)"),
]

# FM broadcast bands (byte 0x1901 bits 1..2 select one).
FM_BANDS = [
    ("87.5", "108", "87.5–108 MHz", "87,5–108 MHz"),
    ("76", "108", "76–108 MHz", "76–108 MHz"),
    ("65", "76", "65–76 MHz", "65–76 MHz"),
    ("76", "90", "76–90 MHz", "76–90 MHz"),
]


class Key:
    """One key of a section: tag, texts by language, attributes."""

    def __init__(self, tag, en="", de=None, **attrs):
        self.tag = tag
        self.texts = {"en": en, "de": en if de is None else de}
        self.attrs = attrs

    def text(self, lang):
        return self.texts[lang]


def K(tag, en="", de=None, **attrs):
    return Key(tag, en, de, **attrs)


def same(tag, text, **attrs):
    """A key whose text is the same in every language (numbers, codes)."""
    return Key(tag, str(text), str(text), **attrs)


def hide(tag):
    return Key(tag, "", "", display="hide")


OK = K("id_1", "OK", "OK")
CANCEL = K("id_2", "Cancel", "Abbrechen")


def config(disp, lang, m):
    return [
        same("disp", disp),
        same("lang", lang),
        same("model", m["model"]),
        K("title", f"TORVAK {disp} Programming Software", f"TORVAK {disp} Programmiersoftware"),
        same("ctc", m["ctc"], lower="670", upper=str(m["ctc_upper"])),
        same("dcs", m["dcs"]),
    ]


def lang_section():
    keys = []
    for code, name in LANGUAGE_NAMES:
        keys.append(same("eng", code))
        keys.append(same("local", name))
    return keys


def view_model(family):
    keys = [
        K("id_101", "Radio Information", "Geräteinformation"),
        K("id_1011", "Model", "Modell"),
        K("id_1015", "Last Program Date", "Zuletzt programmiert"),
    ]
    if family == "1k":
        keys += [K("id_1014", "Frequency Range", "Frequenzbereich"), hide("id_1095"),
                 hide("id_1049")]
    else:
        keys += [hide("id_1014"), K("id_1095", "Frequency Range", "Frequenzbereich"),
                 hide("id_1017")]
    keys += [
        K("filenew",
          r"Start a new data set with the factory settings of this radio?\n"
          r"Unsaved changes will be lost.",
          r"Einen neuen Datensatz mit den Werkseinstellungen dieses Funkgeräts anlegen?\n"
          r"Nicht gespeicherte Änderungen gehen verloren."),
        K("fileerr", "This file is not a radio data file.",
          "Diese Datei ist keine Datendatei für Funkgeräte."),
        K("modelerr", "The radio or the file belongs to a different radio model.",
          "Das Funkgerät oder die Datei gehört zu einem anderen Gerätemodell."),
        K("bandnew", r"Changing the frequency range deletes all channels.\nContinue?",
          r"Beim Wechsel des Frequenzbereichs werden alle Kanäle gelöscht.\nFortfahren?"),
        K("dataini",
          r"The factory data of the chosen frequency range replaces all settings and "
          r"channels.\nContinue?",
          r"Die Werksdaten des gewählten Frequenzbereichs ersetzen alle Einstellungen und "
          r"Kanäle.\nFortfahren?"),
        K("s_warn", "Warning", "Warnung"),
        K("banderr2",
          r"The radio does not match these data (model or frequency range differs).\n"
          r"Nothing was written.",
          r"Das Funkgerät passt nicht zu diesen Daten (Modell oder Frequenzbereich "
          r"weicht ab).\nEs wurde nichts geschrieben."),
    ]
    return keys


def dlgs(family):
    keys = [
        K("s_none", "Off", "Aus"),
        K("s_err", "Error", "Fehler"),
        K("s_pwderr", "The password is wrong.", "Das Passwort ist falsch."),
        K("s_confirmerr", "The new password and its confirmation do not match.",
          "Das neue Passwort und die Bestätigung stimmen nicht überein."),
        K("on_0", "Off", "Aus"),
        K("on_1", "On", "Ein"),
        K("txpower_0", "Low", "Niedrig"),
        K("txpower_1", "High", "Hoch"),
        K("wide_0", "Narrow", "Schmal"),
        K("wide_1", "Wide", "Breit"),
        K("bcl_0", "Off", "Aus"),
        K("bcl_1", "Carrier", "Träger"),
        K("bcl_2", "CTCSS/DCS", "CTCSS/DCS"),
        K("scanadd_0", "No", "Nein"),
        K("scanadd_1", "Yes", "Ja"),
    ]
    if family == "1k":
        keys += [
            K("pttid_0", "Off", "Aus"),
            K("pttid_1", "Begin of TX", "Sendebeginn"),
            K("pttid_2", "End of TX", "Sendeende"),
            K("pttid_3", "Both", "Beides"),
        ]
    else:
        keys += [
            K("ptttype_0", "Characters", "Zeichen"),
            K("ptttype_1", "Hex digits", "Hex-Ziffern"),
        ]
    return keys


def dlg_about(disp):
    return [
        K("id_100", "About", "Info"),
        K("id_1024", "TORVAK CPS version", "TORVAK CPS Version"),
        K("id_1025", f"Programming software for {disp} radios",
          f"Programmiersoftware für Funkgeräte {disp}"),
        K("id_1100", "Channels, settings and factory alignment",
          "Kanäle, Einstellungen und Werksabgleich"),
        hide("id_1090"),
        OK,
    ]


def dlg_lang():
    return [
        K("id_319", "Language", "Sprache"),
        K("id_1027", "Language:", "Sprache:"),
        same("id_1028", ""),
        hide("id_1029"),
        OK,
        CANCEL,
    ]


def dlg_pwd(family):
    keys = [
        K("id_331", "Password", "Passwort"),
        K("id_1116", "Password:", "Passwort:"),
        OK,
        CANCEL,
    ]
    # The stun dialog shares this section with the password prompt. Its flags live in the
    # 8 KB part of the image, but the Edit menu offers it to every model.
    keys += [
        K("id_349", "Stun", "Sperre"),
        K("id_1131", "Disable transmitter (TX stun)", "Sender sperren (TX-Sperre)"),
        K("id_1132", "Disable receiver (RX stun)", "Empfänger sperren (RX-Sperre)"),
    ]
    return keys


def dlg_newpwd():
    return [
        K("id_330", "Data Password", "Datenpasswort"),
        K("id_1110", "Old password:", "Altes Passwort:"),
        K("id_1112", "New password:", "Neues Passwort:"),
        K("id_1114", "Confirm new password:", "Neues Passwort bestätigen:"),
        OK,
        CANCEL,
    ]


def dlg_port():
    # id_1098 is also the status bar text while the port is searched automatically.
    return [
        K("id_1098", "Auto search port", "Automatische Portsuche"),
        K("id_1023", "Port:", "Schnittstelle:"),
        OK,
        CANCEL,
    ]


def dlg_wr():
    return [
        K("read", "Read from Radio", "Vom Funkgerät lesen"),
        K("write", "Write to Radio", "In das Funkgerät schreiben"),
        K("id_1020", "Start", "Start"),
        K("id_1019", "Exit", "Schließen"),
        K("id_1170", "Current:", "Aktuell:"),
        CANCEL,
        K("s_err", "Error", "Fehler"),
        K("s_porterr",
          r"The serial port cannot be opened.\n"
          r"Check the port setting and close other programs that use the port.",
          r"Die serielle Schnittstelle lässt sich nicht öffnen.\n"
          r"Prüfen Sie die Einstellung und schließen Sie andere Programme, die sie benutzen."),
        K("s_commerr",
          r"The radio does not answer.\n"
          r"Check the programming cable and make sure the radio is switched on.",
          r"Das Funkgerät antwortet nicht.\n"
          r"Prüfen Sie das Programmierkabel und ob das Funkgerät eingeschaltet ist."),
        K("s_readsucc", "The alignment data were read successfully.",
          "Die Abgleichdaten wurden erfolgreich gelesen."),
        K("s_writesucc", "The alignment data were written successfully.",
          "Die Abgleichdaten wurden erfolgreich geschrieben."),
        K("s_hipower", "High Power Adjustment", "Abgleich hohe Sendeleistung"),
        K("s_lopower", "Low Power Adjustment", "Abgleich niedrige Sendeleistung"),
    ]


def dlg_chedit():
    return [
        K("id_350", "Channel Edit", "Kanal bearbeiten"),
        K("id_1140", "Channel", "Kanal"),
        K("id_1143", "RX Frequency", "Empfangsfrequenz"),
        K("id_1144", "TX Frequency", "Sendefrequenz"),
        K("id_1100", "Channel Name", "Kanalname"),
        K("id_1146", "TX Power", "Sendeleistung"),
        K("id_1147", "Bandwidth", "Bandbreite"),
        K("id_1148", "Busy Lockout", "Belegtsperre"),
        K("id_1055", "PTT ID", "PTT-ID"),
        K("id_1149", "Scrambler No.", "Scrambler-Nr."),
        K("id_1150", "Decode (RX tone)", "Empfangston"),
        K("id_1151", "Encode (TX tone)", "Sendeton"),
        K("id_1145", "Scrambler", "Scrambler"),
        K("id_1154", "Compander", "Kompander"),
        K("id_1169", "Reverse", "Frequenzumkehr"),
        K("id_1171", "Scan Add", "Im Suchlauf"),
        OK,
        CANCEL,
    ]


def mainmenu():
    items = [("&File", "&Datei"), ("&Edit", "&Bearbeiten"), ("&Program", "&Programmieren"),
             ("&Settings", "&Einstellungen"), ("&View", "&Ansicht"), ("&Window", "&Fenster"),
             ("&Help", "&Hilfe")]
    return [K("item", en, de) for en, de in items]


# Menu entries by command id, in menu order.
SUBMENU_ENTRIES = [
    (57600, r"&New\tCtrl+N", r"&Neu\tStrg+N"),
    (57601, r"&Open...\tCtrl+O", r"Ö&ffnen...\tStrg+O"),
    (57603, r"&Save\tCtrl+S", r"&Speichern\tStrg+S"),
    (57604, "Save &As...", "Speichern &unter..."),
    (57616, "Recent File", "Zuletzt geöffnete Datei"),
    (57665, "E&xit", "&Beenden"),
    (32775, "Radio &Information", "&Geräteinformation"),
    (32776, "&Common Settings", "&Allgemeine Einstellungen"),
    (32777, "&Key Functions", "&Tastenbelegung"),
    (32778, "C&hannels", "&Kanäle"),
    (32779, "&DTMF", "&DTMF"),
    (32789, "&Optional Menu Items", "&Optionale Menüpunkte"),
    (32790, "FM &Radio", "&UKW-Radio"),
    (32787, "&Stun...", "&Sperre..."),
    (32780, "&Read from Radio", "Vom Funkgerät &lesen"),
    (32781, "&Write to Radio", "In das Funkgerät &schreiben"),
    (32792, "&High Power Adjustment...", "&Hohe Sendeleistung abgleichen..."),
    (32793, "&Low Power Adjustment...", "&Niedrige Sendeleistung abgleichen..."),
    (32782, "&Port...", "&Schnittstelle..."),
    (32786, "&Language...", "S&prache..."),
    (32791, "&Data Password...", "&Datenpasswort..."),
    (59392, "&Toolbar", "&Symbolleiste"),
    (59393, "&Status Bar", "S&tatusleiste"),
    (32783, "Tree &Bar", "&Navigationsleiste"),
    (57650, "&Cascade", "Ü&berlappend"),
    (57651, "&Tile", "&Nebeneinander"),
    (57664, "&About...", "&Info..."),
]

# Entries a family lacks: the 1 KB radios have no optional menu view, no FM radio and keep
# no stun flags in the part of the image they exchange; the 8 KB radios have no DTMF view.
HIDDEN_COMMANDS = {"1k": {32789, 32790, 32787}, "8k": {32779}}


def submenu(family):
    keys = []
    for cmd, en, de in SUBMENU_ENTRIES:
        attrs = {"display": "hide"} if cmd in HIDDEN_COMMANDS[family] else {}
        keys.append(K(f"id_{cmd}", en, de, **attrs))
    return keys


def tiptext():
    # Tool-bar tips show at most 19 characters.
    tips = [(57600, "New", "Neu"), (57601, "Open", "Öffnen"), (57603, "Save", "Speichern"),
            (32780, "Read from radio", "Vom Gerät lesen"),
            (32781, "Write to radio", "Ins Gerät schreiben"), (57664, "About", "Info")]
    return [K(f"id_{cmd}", en, de) for cmd, en, de in tips]


def treeview(family):
    items = [("Radio Information", "Geräteinformation"),
             ("Common Settings", "Allgemeine Einstellungen"),
             ("Key Functions", "Tastenbelegung"), ("Channels", "Kanäle")]
    if family == "1k":
        items += [("DTMF", "DTMF")]
    else:
        items += [("Optional Menu Items", "Optionale Menüpunkte"), ("FM Radio", "UKW-Radio")]
    return [K("item", en, de) for en, de in items]


STE_ITEMS = [("Off", "Aus"), ("Phase 120°", "Phase 120°"), ("Phase 180°", "Phase 180°"),
             ("Phase 240°", "Phase 240°")]


def view_comm(family):
    # A drop-down list or edit whose label has no control id of its own carries the label's
    # caption under the list's id.
    common = {
        "squelch": K("id_1051", "Squelch Level", "Rauschsperren-Stufe"),
        "tot": K("id_1064", "TOT (s)", "Sendezeitbegrenzung (s)"),
        "saver": K("id_1044", "Battery Saver", "Stromsparmodus"),
        "voice": K("id_1074", "Voice Prompt", "Sprachansage"),
        "nc": K("id_1079", "TX Noise Cancelling", "Rauschunterdrückung (TX)"),
        "voxsens": K("id_1060", "VOX Sensitivity", "VOX-Empfindlichkeit"),
        "voxdelay": K("id_1076", "VOX Delay (s)", "VOX-Verzögerung (s)"),
        "beep": K("id_1052", "Key Beep", "Tastenton"),
        "ste": K("id_1054", "Squelch Tail (STE)", "Rauschschwanz (STE)"),
    }
    ste = [K(f"ste_{i}", en, de) for i, (en, de) in enumerate(STE_ITEMS)]
    if family == "1k":
        return [
            K("id_312", "Common Settings", "Allgemeine Einstellungen"),
            common["squelch"],
            K("id_1067", "Radio ID", "Geräte-ID"),
            K("id_1056", "PTT ID", "PTT-ID"),
            K("id_1057", "Priority Channel", "Prioritätskanal"),
            common["saver"],
            common["tot"],
            common["voice"],
            common["nc"],
            K("id_1059", "VOX", "VOX"),
            common["voxsens"],
            common["voxdelay"],
            K("id_1134", "Roger Beep", "Quittungston"),
            common["beep"],
            common["ste"],
            K("id_1077", "1750 Hz Tone Burst", "1750-Hz-Tonruf"),
            hide("id_1061"),
            hide("id_1062"),
            hide("id_1071"),
            hide("id_1072"),
            K("voice_0", "Off", "Aus"),
            K("voice_1", "English", "Englisch"),
            K("voice_2", "Chinese", "Chinesisch"),
        ] + ste
    return [
        K("id_344", "Common Settings", "Allgemeine Einstellungen"),
        K("id_1118", "Dual Watch Channel", "Zweitkanal (Dual Watch)"),
        common["squelch"],
        common["tot"],
        common["saver"],
        K("id_1045", "Scan Mode", "Suchlaufart"),
        K("id_1046", "VFO Step", "VFO-Schrittweite"),
        K("id_1047", "Backlight", "Beleuchtung"),
        K("id_1048", "Auto Key Lock", "Automatische Tastensperre"),
        common["voice"],
        common["beep"],
        common["ste"],
        common["nc"],
        common["voxsens"],
        common["voxdelay"],
        K("id_1136", "Power-On Display", "Einschaltanzeige"),
        K("id_1089", "Power-On Message", "Einschalttext"),
        K("id_1137", "PTT ID Type", "PTT-ID-Art"),
        K("id_1087", "Begin of TX (BOT)", "Sendebeginn (BOT)"),
        K("id_1088", "End of TX (EOT)", "Sendeende (EOT)"),
        K("id_1039", "Side Tone", "Mithörton"),
        K("id_1069", "Roger Beep", "Quittungston"),
        K("id_1070", "Show Channel Name", "Kanalname anzeigen"),
        K("id_1135", "Channel Mode Only", "Nur Kanalbetrieb"),
        K("voice_0", "Off", "Aus"),
        K("voice_1", "On", "Ein"),
    ] + ste + [
        K("scnm_0", "Time operated (TO)", "Zeitgesteuert (TO)"),
        K("scnm_1", "Carrier operated (CO)", "Trägergesteuert (CO)"),
        K("scnm_2", "Search (SE)", "Suchen (SE)"),
        K("bk_0", "Off", "Aus"),
        K("bk_1", "Auto", "Automatisch"),
        K("bk_2", "Always on", "Immer an"),
        K("msg_0", "Logo", "Logo"),
        K("msg_1", "Battery voltage", "Akkuspannung"),
        K("msg_2", "Message", "Einschalttext"),
    ]


def view_dtmf():
    return [
        K("id_314", "DTMF", "DTMF"),
        K("id_1030", "First Digit Delay (ms)", "Verzögerung erste Ziffer (ms)"),
        K("id_1033", "Digit Interval (ms)", "Ziffernabstand (ms)"),
        K("id_1036", "Digit Duration (ms)", "Ziffernlänge (ms)"),
        K("id_1039", "Side Tone", "Mithörton"),
    ]


def view_key():
    return [
        K("id_313", "Key Functions", "Tastenbelegung"),
        K("id_1080", "Key 1", "Taste 1"),
        K("id_1003", "Key 2", "Taste 2"),
        K("id_1007", "Short press", "Kurz drücken"),
        K("id_1008", "Long press", "Lang drücken"),
        K("id_1004", "Key 3", "Taste 3"),
        K("id_1006", "Short press", "Kurz drücken"),
        K("id_1009", "Long press", "Lang drücken"),
    ]


KEY1_ITEMS = [("0", "Emergency Alarm", "Notruf-Alarm"), ("1", "Flashlight", "Taschenlampe")]

# Functions of keys 2 and 3 by the code stored in their nibble. The new-image defaults are
# 1 KB: key 2 press 1, hold 7, key 3 press 9 (model 0: 4), hold 2;
# 8 KB: key 2 press 4, hold 0, key 3 press 0, hold 5.
KEY_FUNCTIONS_1K = [
    ("0", "Off", "Aus"),
    ("1", "Monitor", "Monitor"),
    ("2", "Scan", "Suchlauf"),
    ("3", "VOX on/off", "VOX ein/aus"),
    ("4", "TX power high/low", "Sendeleistung hoch/niedrig"),
    ("5", "Talk around", "Direktverkehr"),
    ("6", "Emergency alarm", "Notruf-Alarm"),
    ("7", "Monitor while held", "Monitor (solange gedrückt)"),
    ("8", "Noise cancelling on/off", "Rauschunterdrückung ein/aus"),
    ("9", "Battery voltage", "Akkuspannung"),
]
KEY_FUNCTIONS_8K = [
    ("C", "Off", "Aus"),
    ("0", "Monitor", "Monitor"),
    ("1", "Monitor while held", "Monitor (solange gedrückt)"),
    ("2", "Scan", "Suchlauf"),
    ("3", "VOX on/off", "VOX ein/aus"),
    ("4", "TX power high/low", "Sendeleistung hoch/niedrig"),
    ("5", "FM radio", "UKW-Radio"),
    ("6", "Emergency alarm", "Notruf-Alarm"),
    ("7", "Reverse", "Frequenzumkehr"),
    ("8", "Dual watch on/off", "Zweitkanal ein/aus"),
    ("9", "Battery voltage", "Akkuspannung"),
    ("A", "Scrambler on/off", "Scrambler ein/aus"),
    ("B", "Noise cancelling on/off", "Rauschunterdrückung ein/aus"),
]


def key_items(table):
    return [K("item", en, de, data=code) for code, en, de in table]


# Channel table columns: heading, width in pixels, data id. Column 0 is the row label.
CHINFO_COLUMNS_1K = [
    ("No.", "Nr.", 50, 0),
    ("RX Freq", "RX-Frequenz", 90, 1),
    ("TX Freq", "TX-Frequenz", 90, 2),
    ("Decode", "RX-Ton", 75, 3),
    ("Encode", "TX-Ton", 75, 4),
    ("TX Power", "Leistung", 70, 5),
    ("Bandwidth", "Bandbreite", 75, 7),
    ("Busy Lock", "Belegtsperre", 85, 8),
    ("Scan Add", "Suchlauf", 70, 6),
    ("Compander", "Kompander", 80, 13),
]
CHINFO_COLUMNS_8K = [
    ("No.", "Nr.", 60, 0),
    ("Name", "Name", 70, 10),
    ("RX Freq", "RX-Frequenz", 90, 1),
    ("TX Freq", "TX-Frequenz", 90, 2),
    ("Decode", "RX-Ton", 75, 3),
    ("Encode", "TX-Ton", 75, 4),
    ("TX Power", "Leistung", 70, 5),
    ("Bandwidth", "Bandbreite", 75, 7),
    ("Busy Lock", "Belegtsperre", 85, 8),
    ("Scan Add", "Suchlauf", 70, 6),
    ("PTT ID", "PTT-ID", 60, 9),
    ("Reverse", "Umkehr", 65, 12),
    ("Compander", "Kompander", 80, 13),
    ("Scrambler", "Scrambler", 75, 14),
    ("Scr. No.", "Scr.-Nr.", 65, 11),
]


def chinfo(family, m):
    keys = [K("id_310", "Channels", "Kanäle")]
    if family == "1k":
        # The priority selector and the channel dialog work on the 8 KB tables; the 1 KB
        # radios keep their priority channel in the common settings.
        keys += [hide("id_1016"), hide("id_1041"), hide("id_1057")]
        columns = CHINFO_COLUMNS_1K
        keys += [same("colnum", len(columns)), same("chnum", m["chnum"])]
    else:
        keys += [K("id_1016", "Channel Edit", "Kanal bearbeiten"),
                 K("id_1041", "Priority Channel", "Prioritätskanal")]
        columns = CHINFO_COLUMNS_8K
        keys += [same("colnum", len(columns))]
        for code, _, _, count, _, _, _ in sorted(RANGES_8K, key=lambda r: int(r[0], 16)):
            keys.append(same(f"chnum_{int(code, 16)}", count))
    for en, de, width, data in columns:
        keys.append(K("item", en, de, width=str(width), data=str(data)))
    # Row commands of the table, its filter box and the paste report.
    keys += [
        K("id_1210", "Filter", "Filter"),
        K("s_copy", "Copy Rows", "Zeilen kopieren"),
        K("s_cut", "Cut Rows", "Zeilen ausschneiden"),
        K("s_paste", "Paste Rows", "Zeilen einfügen"),
        K("s_delete", "Empty Channels", "Kanäle leeren"),
        K("s_insert", "Insert Empty Row", "Leere Zeile einfügen"),
        K("s_moveup", "Move Rows Up", "Zeilen nach oben"),
        K("s_movedown", "Move Rows Down", "Zeilen nach unten"),
        K("s_pasted", "%1 channels pasted, %2 moved to the channel grid.",
          "%1 Kanäle eingefügt, %2 auf das Kanalraster verschoben."),
        K("s_lost", "Not carried by copied rows: %1.",
          "Nicht in kopierten Zeilen enthalten: %1."),
    ]
    return keys


def chradio():
    keys = [
        K("id_343", "FM Radio", "UKW-Radio"),
        K("id_1032", "Radio Setup", "Radio-Einstellungen"),
        K("id_1133", "Band", "Band"),
        K("id_1034", "Step", "Schrittweite"),
        same("chnum", 6),
        same("colnum", 2),
        K("item", "No.", "Nr.", width="60"),
        K("item", "Frequency (MHz)", "Frequenz (MHz)", width="140"),
    ]
    for i, (lower, upper, en, de) in enumerate(FM_BANDS):
        keys.append(K(f"band_{i}", en, de, lower=lower, upper=upper))
    return keys


def freqrange(m):
    keys = []
    for data, lower, upper, band in FREQRANGE_1K[m["model"]]:
        text = f"{band} {lower}–{upper} MHz"
        keys.append(same("item", text, data=data, lower=lower, upper=upper))
    return keys


def model2():
    return [K("item", en, de, data=code, lower=lower, upper=upper, file=file)
            for code, lower, upper, _, file, en, de in RANGES_8K]


def testmode(family):
    keys = [
        K("id_1180", "Radio Information", "Geräteinformation"),
        K("id_1182", "SN", "Seriennr."),
        K("id_1140", "Channel", "Kanal"),
        K("id_1120", "Online", "Online"),
        K("id_1155", "Load...", "Laden..."),
        K("id_1156", "Save...", "Speichern..."),
        K("id_1157", "Read", "Lesen"),
        K("id_1158", "Write", "Schreiben"),
        OK,
        K("id_2", "Close", "Schließen"),
        K("id_1143", "RX Freq (MHz)", "RX-Frequenz (MHz)"),
        K("id_1144", "TX Freq (MHz)", "TX-Frequenz (MHz)"),
        K("id_1194", "Measured (MHz)", "Gemessen (MHz)"),
        K("s_tx", "TX Frequency Calibration", "Abgleich Sendefrequenz"),
        K("s_rx", "RX Adjustment", "Abgleich Empfang"),
    ]
    # Row types: 1 battery, 2 reference frequency, 5 high power, 6 low power, 7 squelch.
    rows = [("Battery", "Akkuspannung", 1), ("Frequency", "Referenzfrequenz", 2),
            ("TX High Power", "Hohe Sendeleistung", 5), ("TX Low Power", "Niedrige Sendeleistung", 6)]
    if family == "1k":
        points = 8  # the radio repeats the last aligned point up to point 16
    else:
        points = 16
        rows.append(("RX Squelch", "Rauschsperre (RX)", 7))
    keys += [same("rownum", len(rows)), same("colnum", points + 1)]
    keys.append(K("col", "Alignment", "Abgleich", width="120"))
    for p in range(1, points + 1):
        keys.append(same("col", f"P{p}", width="50"))
    for en, de, row_type in rows:
        keys.append(K("item", en, de, data=str(row_type)))
    return keys


def sections(disp, lang, m):
    family = m["family"]
    out = [
        ("CONFIG", config(disp, lang, m)),
        ("LANG", lang_section()),
        ("VIEW_MODEL", view_model(family)),
        ("DLGS", dlgs(family)),
        ("DLG_ABOUT", dlg_about(disp)),
        ("DLG_LANG", dlg_lang()),
        ("DLG_PWD", dlg_pwd(family)),
        ("DLG_NEWPWD", dlg_newpwd()),
        ("DLG_PORT", dlg_port()),
        ("DLG_WR", dlg_wr()),
    ]
    if family == "8k":
        out.append(("DLG_CHEDIT", dlg_chedit()))
    out += [
        ("MAINMENU", mainmenu()),
        ("SUBMENU", submenu(family)),
        ("TIPTEXT", tiptext()),
        ("TREEVIEW", treeview(family)),
        ("VIEW_COMM", view_comm(family)),
    ]
    if family == "1k":
        out.append(("VIEW_DTMF", view_dtmf()))
    out += [
        ("VIEW_KEY", view_key()),
        ("KEY1", key_items(KEY1_ITEMS)),
        ("KEYP", key_items(KEY_FUNCTIONS_1K if family == "1k" else KEY_FUNCTIONS_8K)),
        ("KEYH", key_items(KEY_FUNCTIONS_1K if family == "1k" else KEY_FUNCTIONS_8K)),
        ("CHINFO", chinfo(family, m)),
    ]
    if family == "1k":
        out.append(("FREQRANGE", freqrange(m)))
    else:
        out += [("CHRADIO", chradio()), ("MODEL2", model2())]
    out.append(("TESTMODE", testmode(family)))
    return out


def render(disp, lang):
    m = MODELS[disp]
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- Written by data/tools/make_lang_files.py: edit the script and run it again. -->",
             "<language>"]
    for name, keys in sections(disp, lang, m):
        lines.append(f"  <{name}>")
        for key in keys:
            attrs = "".join(f" {a}={quoteattr(v)}" for a, v in key.attrs.items())
            text = key.text(lang)
            if text:
                lines.append(f"    <{key.tag}{attrs}>{escape(text)}</{key.tag}>")
            else:
                lines.append(f"    <{key.tag}{attrs}/>")
        lines.append(f"  </{name}>")
    lines.append("</language>")
    return "\n".join(lines) + "\n"


def main():
    written = []
    for disp, langs in LANGUAGES.items():
        for lang in langs:
            path = os.path.join(DATA_DIR, f"lang_{disp}_{lang}.xml")
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(render(disp, lang))
            written.append(os.path.basename(path))
    print("wrote " + ", ".join(written))
    return 0


if __name__ == "__main__":
    sys.exit(main())
