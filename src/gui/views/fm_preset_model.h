#pragma once
// CFmPresetModel: the grid of broadcast presets of the FM radio view. Column 0
// numbers the presets, column 1 shows and takes each frequency in MHz; the row
// and column counts and the headings come from the language file (CHRADIO).

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace torvak {

class CProgramApp;

class CFmPresetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    /// The image has room for six presets; a language file asking for more gets six.
    static constexpr int kMaxPresets = 6;
    static constexpr int kFrequencyColumn = 1;

    explicit CFmPresetModel(CProgramApp& app, QObject* parent = nullptr);

    /// Reads counts and headings from the language file and the presets from the image.
    void Reload();
    /// Column widths of the headings (negative: none given).
    const std::vector<int>& ColumnWidths() const { return m_widths; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    /// Stores a typed frequency (rounded to 50 kHz and clamped to the band) as one undo step.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    CProgramApp& m_app;
    int m_rows = 0;
    int m_columns = 0;
    QStringList m_headings;
    std::vector<int> m_widths;
};

} // namespace torvak
