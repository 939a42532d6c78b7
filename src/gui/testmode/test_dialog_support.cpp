/*
 * Helpers shared by the test-mode dialogs for accessible field names and frequency text.
 */
#include "testmode/test_dialog_support.h"

#include <QLabel>
#include <QRegularExpression>
#include <QWidget>

#include "radio/field_codecs.h"
#include "text/dialog_texts.h"

namespace torvak {

void NameFieldsAfterLabels(QWidget* form) {
    for (QLabel* label : form->findChildren<QLabel*>()) {
        if (QWidget* field = label->buddy()) {
            QString name = label->text();
            // Drops each & not followed by another, so "&Battery" becomes "Battery" and an escaped
            // "&&" keeps one &.
            name.remove(QRegularExpression(QStringLiteral("&(?!&)")));
            field->setAccessibleName(name.trimmed());
        }
    }
}

QString HertzText(long long hertz) {
    if (hertz < 0) {
        return {};
    }
    return Q(FormatHertz(static_cast<std::uint32_t>(hertz)));
}

} // namespace torvak
