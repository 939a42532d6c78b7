/*
 * Keeps a most-recent-first list of up to kSize file paths for each model in the user's settings.
 * Load reads the slots of the model's group and skips blank and repeated entries. Add and Remove
 * change only the list in memory, so a Save must follow for a change to last. Save rewrites every
 * slot.
 */
#include "app/recent_files.h"

#include <QFileInfo>
#include <QSettings>

namespace torvak {

namespace {

const char* const kCompany = "TORVAK Q5 Software";
const char* const kApplication = "Program";
const char* const kGroup = "Recent File List";

// Slot keys are 1-based: index 0 gives "File1" and index 3 gives "File4".
QString KeyOf(int i) {
    return QStringLiteral("File%1").arg(i + 1);
}

} // namespace

void CRecentFiles::Load(const QString& model) {
    m_model = model;
    QSettings store(QString::fromUtf8(kCompany), QString::fromUtf8(kApplication));
    store.beginGroup(Group());
    m_files.clear();
    for (int i = 0; i < kSize; ++i) {
        const QString path = store.value(KeyOf(i)).toString();
        // An empty value is an unused slot, and a path already taken from an earlier slot is
        // dropped, so a repeat never fills two places.
        if (!path.isEmpty() && !m_files.contains(path)) {
            m_files.append(path);
        }
    }
}

void CRecentFiles::Save() const {
    QSettings store(QString::fromUtf8(kCompany), QString::fromUtf8(kApplication));
    store.beginGroup(Group());
    for (int i = 0; i < kSize; ++i) {
        if (i < m_files.size()) {
            store.setValue(KeyOf(i), m_files[i]);
        } else {
            // Slots past the end of the list are removed so that a shorter list leaves no old
            // entries for a later Load to read back.
            store.remove(KeyOf(i));
        }
    }
}

QString CRecentFiles::Group() const {
    // One list per model: a file of the other family cannot be opened by this run anyway.
    return m_model.isEmpty() ? QString::fromUtf8(kGroup)
                             : QString::fromUtf8(kGroup) + QLatin1Char('/') + m_model;
}

void CRecentFiles::Add(const QString& path) {
    // The absolute path makes one entry of a file reached by different relative paths. Adding a
    // fifth new path to a full list of four drops the oldest.
    const QString full = QFileInfo(path).absoluteFilePath();
    m_files.removeAll(full);
    m_files.prepend(full);
    while (m_files.size() > kSize) {
        m_files.removeLast();
    }
}

void CRecentFiles::Remove(const QString& path) {
    // The path is compared as given, not made absolute, so it must match a listed entry exactly.
    m_files.removeAll(path);
}

} // namespace torvak
