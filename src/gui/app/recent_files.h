#pragma once
// CRecentFiles: the four most recently used data files of one model, kept in the user's
// settings under "TORVAK Q5 Software" / "Program".

#include <QString>
#include <QStringList>

namespace torvak {

class CRecentFiles {
public:
    static constexpr int kSize = 4;

    /// Reads the list of `model` (a display model name) from the user's settings.
    void Load(const QString& model = QString());
    /// Writes the list to the user's settings.
    void Save() const;
    /// Puts `path` first (moving it when it is already listed), keeping at most four.
    void Add(const QString& path);
    void Remove(const QString& path);
    const QStringList& Files() const { return m_files; }

private:
    QString Group() const;

    QString m_model;
    QStringList m_files;
};

} // namespace torvak
