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
        # Write with a backup first and a verify after it.
        K("s_backup", "&Back up the radio first", "Funkgerät zuerst &sichern"),
        K("s_verify", "&Verify after writing", "Nach dem Schreiben &prüfen"),
        K("s_progress", "Transfer progress", "Übertragungsfortschritt"),
        K("s_stepbackup", "backing up the radio", "Funkgerät wird gesichert"),
        K("s_stepwrite", "writing", "Schreiben"),
        K("s_stepverify", "verifying", "Prüfen"),
        K("s_stepread", "reading", "Lesen"),
        K("s_searching", "searching the ports", "Schnittstellen werden durchsucht"),
        K("s_step", "Step %1 of %2: %3", "Schritt %1 von %2: %3"),
        K("s_bytes", "%1 of %2 bytes", "%1 von %2 Byte"),
        K("s_left", "about %1 s left", "noch etwa %1 s"),
        K("s_done", "done", "fertig"),
        K("s_backupfail", "Backing up the radio failed; the radio was not changed.",
          "Das Sichern des Funkgeräts ist fehlgeschlagen; das Funkgerät wurde nicht verändert."),
        K("s_verifydiff",
          "Verify after writing failed: the radio does not hold what was written.",
          "Die Prüfung nach dem Schreiben ist fehlgeschlagen: "
          "Das Funkgerät enthält nicht, was geschrieben wurde."),
        K("s_verifyfail", "Verify after writing failed; the write itself was complete.",
          "Die Prüfung nach dem Schreiben ist fehlgeschlagen; "
          "das Schreiben selbst war vollständig."),
        K("s_writefail", "Writing failed.", "Das Schreiben ist fehlgeschlagen."),
        K("s_keptin",
          r"The radio's memory before this write is kept in\n%1\n"
          "Open that file and write it to put the radio back as it was.",
          r"Der Speicherinhalt des Funkgeräts vor diesem Schreiben ist gesichert in\n%1\n"
          "Öffnen Sie diese Datei und schreiben Sie sie in das Funkgerät, "
          "um es wiederherzustellen."),
    ]


def dlg_compare():
    return [
        K("title", "Compare with Radio", "Mit Funkgerät vergleichen"),
        K("s_same",
          "The radio on %1 holds what the document holds: "
          "a write changes nothing but the programming date.",
          "Das Funkgerät an %1 enthält, was das Dokument enthält: "
          "Ein Schreiben ändert nur das Programmierdatum."),
        K("s_differ",
          "%1 fields of the radio on %2 differ from the document. "
          "A write would change them as listed.",
          "%1 Felder des Funkgeräts an %2 weichen vom Dokument ab. "
          "Ein Schreiben würde sie wie aufgeführt ändern."),
        K("col_field", "Field", "Feld"),
        K("col_radio", "In the radio", "Im Funkgerät"),
        K("col_doc", "In the document", "Im Dokument"),
        K("s_rows", "Differences", "Unterschiede"),
        K("write", "&Write to Radio...", "In das Funkgerät &schreiben..."),
        K("close", "&Close", "&Schließen"),
        K("s_compared", "Compared the radio on %1: %2 fields differ",
          "Funkgerät an %1 verglichen: %2 Felder weichen ab"),
    ]


def dlg_fleet():
    return [
        K("title", "Write to Several Radios", "In mehrere Funkgeräte schreiben"),
        K("ports", "&Ports (tick the radios to write)",
          "&Schnittstellen (die zu beschreibenden Funkgeräte ankreuzen)"),
        K("s_ports", "Ports", "Schnittstellen"),
        K("backup", "&Back up each radio first", "Jedes Funkgerät zuerst s&ichern"),
        K("verify", "&Verify after writing", "Nach dem Schreiben &prüfen"),
        K("col_port", "Port", "Schnittstelle"),
        K("col_result", "Result", "Ergebnis"),
        K("col_ident", "Identification", "Kennung"),
        K("col_backup", "Backup", "Sicherung"),
        K("s_results", "Results", "Ergebnisse"),
        K("write", "&Write", "Sch&reiben"),
        K("next", "&Write next batch", "&Nächste Geräte schreiben"),
        K("close", "&Close", "Sch&ließen"),
        K("cancel", "&Cancel", "&Abbrechen"),
        K("s_tick", "Tick at least one port.", "Kreuzen Sie mindestens eine Schnittstelle an."),
        K("s_waiting", "waiting", "wartet"),
        K("s_backingup", "backing up", "sichert"),
        K("s_writing", "writing", "schreibt"),
        K("s_verifying", "verifying", "prüft"),
        K("s_reading", "reading", "liest"),
        K("s_verified", "verified", "geprüft"),
        K("s_written", "written", "geschrieben"),
        K("s_failed", "failed: %1", "fehlgeschlagen: %1"),
        K("s_writecomplete", "(the write itself was complete)",
          "(das Schreiben selbst war vollständig)"),
        K("s_cancelled", "cancelled", "abgebrochen"),
        K("s_cancelledafter", "cancelled after the write", "nach dem Schreiben abgebrochen"),
        K("s_summary", "Wrote %1 of %2 radios", "%1 von %2 Funkgeräten geschrieben"),
    ]


def dlg_detect():
    return [
        K("title", "Detect Radio", "Funkgerät erkennen"),
        K("cancel", "Cancel", "Abbrechen"),
        K("close", "Close", "Schließen"),
        K("s_searching", "Searching the ports for a radio…",
          "Die Schnittstellen werden nach einem Funkgerät durchsucht…"),
        K("s_asking", "Asking the radio on %1…", "Das Funkgerät an %1 wird gefragt…"),
        K("s_found", r"A %1 (model %2) answered on %3.\nIdentification: %4",
          r"Ein %1 (Modell %2) hat an %3 geantwortet.\nKennung: %4"),
        K("s_unknown",
          "A radio answered on %1, but its identification names no model "
          "this program knows: %2",
          "An %1 hat ein Funkgerät geantwortet, dessen Kennung kein Modell nennt, "
          "das dieses Programm kennt: %2"),
        K("s_noanswer", "No radio answered.", "Kein Funkgerät hat geantwortet."),
        K("s_cancelled", "Cancelled.", "Abgebrochen."),
        K("s_answered", "A %1 answered on %2.", "Ein %1 hat an %2 geantwortet."),
        K("s_switch", r"%1\n\nThis program runs as %2. Switch to %3?",
          r"%1\n\nDieses Programm läuft als %2. Zu %3 wechseln?"),
    ]


def messages():
    """Messages and status-bar texts of the window's own (files, transfers, settings)."""
    return [
        K("s_unreadable", "it cannot be read", "sie lässt sich nicht lesen"),
        K("s_nofile", "there is no such file", "es gibt keine solche Datei"),
        K("s_folder", "it is a folder", "es ist ein Ordner"),
        K("s_denied", "permission denied", "Zugriff verweigert"),
        K("s_cannotopen", "Cannot open %1: %2.", "%1 lässt sich nicht öffnen: %2."),
        K("s_settingsfail", "The settings could not be saved to %1.",
          "Die Einstellungen konnten nicht in %1 gespeichert werden."),
        K("s_savechanges", "Save changes to %1?", "Änderungen an %1 speichern?"),
        K("s_filemodel", "%1 is a %2 file; this program runs as %3.",
          "%1 ist eine Datei für %2; dieses Programm läuft als %3."),
        K("s_model", "model %1", "Modell %1"),
        K("s_switchmodel",
          "Choose %1 in the Model list of the radio information view to switch, "
          "then open the file again.",
          "Wählen Sie %1 in der Modellliste der Geräteinformation, um zu wechseln, "
          "und öffnen Sie die Datei dann erneut."),
        K("s_savedtext", "Saved the text form to %1", "Textform in %1 gespeichert"),
        K("s_saved", "Saved %1", "%1 gespeichert"),
        K("s_read", "Read %1 bytes from the radio on %2",
          "%1 Byte vom Funkgerät an %2 gelesen"),
        K("s_wrote", "Wrote %1 bytes to the radio on %2",
          "%1 Byte in das Funkgerät an %2 geschrieben"),
        K("s_verified", "and verified them", "und geprüft"),
        K("s_keptin", "its memory before the write is kept in %1",
          "sein Speicher vor dem Schreiben ist gesichert in %1"),
        K("s_partial",
          "The write was cancelled at %1 %. The radio on %2 now holds part of the new data "
          "and part of the old; write again to finish it.",
          "Das Schreiben wurde bei %1 % abgebrochen. Das Funkgerät an %2 enthält jetzt "
          "teils die neuen, teils die alten Daten; schreiben Sie erneut, um es abzuschließen."),
        K("s_partialkept", r"Its memory before the write is kept in\n%1",
          r"Sein Speicher vor dem Schreiben ist gesichert in\n%1"),
        K("s_csvfilter", "Channel lists (*.csv);;All files (*)",
          "Kanallisten (*.csv);;Alle Dateien (*)"),
        K("s_notyet", "This command is not available in this version yet.",
          "Dieser Befehl ist in dieser Version noch nicht verfügbar."),
        K("s_pwdsaved", "Data password saved", "Datenpasswort gespeichert"),
        K("s_ready", "Ready", "Bereit"),
        # Test mode: the backup of the alignment values and files of alignment values.
        K("s_alignother",
          r'The alignment values were loaded from a file saved for the radio "%1", but the '
          r'radio on the cable is "%2".\n\nWrite them to this radio anyway?',
          r'Die Abgleichwerte stammen aus einer Datei für das Funkgerät "%1", am Kabel ist '
          r'aber das Funkgerät "%2".\n\nTrotzdem in dieses Funkgerät schreiben?'),
        K("s_alignbackupfail",
          r"The radio's alignment values could not be backed up, so nothing was written to "
          r"the radio.\n%1",
          r"Die Abgleichwerte des Funkgeräts ließen sich nicht sichern, daher wurde nichts in "
          r"das Funkgerät geschrieben.\n%1"),
        K("s_alignsaved", "Alignment values of the radio saved to %1",
          "Abgleichwerte des Funkgeräts gespeichert in %1"),
        K("s_nochange", r"%1: %2\nNothing was changed.", r"%1: %2\nEs wurde nichts geändert."),
        K("s_load", "Load %1", "%1 laden"),
    ]


def dlg_import():
    return [
        K("title", "Import CSV", "CSV importieren"),
        K("filter", "Channel lists (*.csv);;All files (*)", "Kanallisten (*.csv);;Alle Dateien (*)"),
        K("s_cannotread", "Cannot read %1.", "%1 lässt sich nicht lesen."),
        K("s_cannotwrite", "Cannot write %1: %2", "%1 lässt sich nicht schreiben: %2"),
        K("s_nothing", r"Nothing was imported from %1:\n%2", r"Aus %1 wurde nichts importiert:\n%2"),
        K("s_fit",
          "%1 of %2 rows of %3 fit this radio (%4 new, %5 replaced channels); "
          "%6 are left out.",
          "%1 von %2 Zeilen aus %3 passen in dieses Funkgerät (%4 neue, %5 ersetzte Kanäle); "
          "%6 bleiben weg."),
        K("s_undo", "Import %1", "Import %1"),
        K("s_imported", "Imported %1 channels from %2", "%1 Kanäle aus %2 importiert"),
        K("s_exported", "Exported %1 channels to %2", "%1 Kanäle nach %2 exportiert"),
        K("s_textmodel", "%1 is a text of model %2; this program runs as %3 (model %4).",
          "%1 ist ein Text für Modell %2; dieses Programm läuft als %3 (Modell %4)."),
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
    # Entries this program added: channel lists, detection, several radios, comparing.
    (32810, "&Import CSV...", "CSV &importieren..."),
    (32811, "&Export CSV...", "CSV e&xportieren..."),
    (32812, "&Detect Radio...", "Funkgerät &erkennen..."),
    (32813, "Write to &Several Radios...", "In &mehrere Funkgeräte schreiben..."),
    (32814, "&Compare with Radio...", "Mit Funkgerät &vergleichen..."),
]

# Entries a family lacks: the 1 KB radios have no optional menu view, no FM radio and keep
# no stun flags in the part of the image they exchange; the 8 KB radios have no DTMF view.
HIDDEN_COMMANDS = {"1k": {32789, 32790, 32787}, "8k": {32779}}


def submenu(family):
    keys = []
    for cmd, en, de in SUBMENU_ENTRIES:
        attrs = {"display": "hide"} if cmd in HIDDEN_COMMANDS[family] else {}
        keys.append(K(f"id_{cmd}", en, de, **attrs))
    # Edit/Undo and Edit/Redo; the name of the step follows the text.
    keys += [K("s_undo", "&Undo", "&Rückgängig"), K("s_redo", "&Redo", "&Wiederholen")]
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
        ("DLG_COMPARE", dlg_compare()),
        ("DLG_FLEET", dlg_fleet()),
        ("DLG_DETECT", dlg_detect()),
        ("DLG_IMPORT", dlg_import()),
        ("MESSAGES", messages()),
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


def check():
    """Exit status 1 when a shipped file differs from what this script writes, so a key
    added by hand to one file (and lost at the next run) is caught by the tests."""
    stale = []
    for disp, langs in LANGUAGES.items():
        for lang in langs:
            path = os.path.join(DATA_DIR, f"lang_{disp}_{lang}.xml")
            try:
                with open(path, encoding="utf-8", newline="") as f:
                    shipped = f.read()
            except OSError:
                shipped = None
            if shipped != render(disp, lang):
                stale.append(os.path.basename(path))
    if stale:
        print("differ from data/tools/make_lang_files.py: " + ", ".join(stale) +
              "\nedit the script, not the files, and run it again", file=sys.stderr)
        return 1
    return 0


def main():
    if sys.argv[1:] == ["--check"]:
        return check()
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
