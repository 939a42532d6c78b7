/*
 * Puts language-file texts onto widgets, finding each one through its "ctrlId" dynamic property
 * among all descendants, not just direct children. ApplyDialogTexts sets the window caption and
 * walks every tagged control. SetControlText picks the setter by widget class, and FindControl
 * returns the first tagged match.
 */
#include "text/dialog_texts.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "text/text_catalogue.h"
#include "xml/xml_document.h"

namespace torvak {

namespace {

// Only widgets carrying this property take part in lookup and relabelling; untagged ones are
// skipped.
const char* const kCtrlIdProperty = "ctrlId";

} // namespace

// A widget of any other class keeps its text, and nothing reports it.
void SetControlText(QWidget* control, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
        group->setTitle(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(text);
    }
}

QWidget* FindControl(QWidget* form, int controlId) {
    if (form == nullptr) {
        return nullptr;
    }
    const auto children = form->findChildren<QWidget*>();
    for (QWidget* child : children) {
        const QVariant id = child->property(kCtrlIdProperty);
        // With duplicate ids, the order of findChildren decides and the first match wins.
        if (id.isValid() && id.toInt() == controlId) {
            return child;
        }
    }
    return nullptr;
}

void ApplyDialogTexts(XmlDocument& doc, const std::string& section, QWidget* window, int dialogId) {
    if (window == nullptr) {
        return;
    }
    const std::string caption = DialogCaption(doc, section, dialogId);
    if (!caption.empty()) {
        window->setWindowTitle(Q(caption));
    }
    const auto children = window->findChildren<QWidget*>();
    for (QWidget* child : children) {
        const QVariant id = child->property(kCtrlIdProperty);
        if (!id.isValid()) {
            continue;
        }
        const ControlText control = DialogControlText(doc, section, id.toInt());
        if (!control.found) {
            continue;
        }
        // A found key with empty text can still hide the control; only non-empty text replaces the
        // built-in one.
        if (!control.text.empty()) {
            SetControlText(child, Q(control.text));
        }
        if (control.hide) {
            child->setVisible(false);
        }
    }
}

QString LanguageText(XmlDocument& language, const char* section, const char* key,
                     const char* english) {
    return QString::fromStdString(LoadText(language, section, key, english));
}

} // namespace torvak
