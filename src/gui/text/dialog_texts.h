#pragma once
// Applying language-file texts to forms built from Qt Designer files. Every control
// the language file may relabel or hide carries its number as the dynamic property
// "ctrlId"; the form root carries "dialogId".

#include <QString>
#include <QWidget>

#include <string>

namespace torvak {

class XmlDocument;

/// Caption from key "id_<dialogId>" of `section`, and for every control with a
/// "ctrlId" (wherever the layout nests it) its text from "id_<ctrlId>" and its
/// visibility from the attribute display="hide". Texts are taken literally.
/// Keys that are missing or empty leave the built-in text as it is.
void ApplyDialogTexts(XmlDocument& doc, const std::string& section, QWidget* window, int dialogId);

/// The control of `form` whose "ctrlId" is `controlId`, or nullptr.
QWidget* FindControl(QWidget* form, int controlId);

template <typename T> T* Control(QWidget* form, int controlId) {
    return qobject_cast<T*>(FindControl(form, controlId));
}

/// The text of `key` in `section` of the language file, else the built-in English one
/// (for the windows this program added, whose keys an older language file lacks).
QString LanguageText(XmlDocument& language, const char* section, const char* key,
                     const char* english);

/// Sets the visible text of a label, button, group box or edit.
void SetControlText(QWidget* control, const QString& text);

/// UTF-8 text of the core as a QString, and back.
inline QString Q(const std::string& text) {
    return QString::fromStdString(text);
}
inline std::string S(const QString& text) {
    return text.toStdString();
}

} // namespace torvak
