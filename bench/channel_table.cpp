// Channel table benchmark: our table on a full 256-channel 8 KB image against the
// floor of Qt's drawing, a plain QTableView over a QStandardItemModel holding the
// same texts.
//
//   channel_table [RUNS]
//
// Measures in one run (median of RUNS, default 20):
//   repaint  - a full model reset and a repaint of the visible grid, ours and plain;
//   edit     - one cell edit through the document editor until every open view has
//              refreshed and the grid has repainted what changed;
//   paste    - a paste of 256 copied rows (one undo step) with its repaint.
// Targets: repaint <= 1.5 x plain, edit < 16.7 ms, paste <= 3 x repaint.
// Runs offscreen unless QT_QPA_PLATFORM says otherwise.

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "app/program_app.h"
#include "channels/channel_grid.h"
#include "channels/channel_table_model.h"
#include "channels/channel_view.h"
#include "frame/child_frame.h"
#include "frame/main_frame.h"
#include "radio/channel_table.h"
#include "radio/default_images.h"
#include "radio/field_codecs.h"
#include "radio/program_doc.h"
#include "util/file_io.h"

using namespace torvak;

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double TimeMs(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// A program folder in /tmp with the 8 KB model's language file and default images.
std::string MakeAppFolder() {
    char pattern[] = "/tmp/torvak-bench-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (dir == nullptr)
        return std::string();
    const std::string folder = dir;
    const std::string language = std::string(TORVAK_APP_DIR) + "/lang_Q7PLUS_en.xml";
    const auto bytes = ReadWholeFile(language);
    if (!bytes)
        return std::string();
    WriteFileAtomic(folder + "/lang_Q7PLUS_en.xml", *bytes);
    const std::string settings = "<?xml version=\"1.0\"?>\n<setting><CONFIG><disp>Q7PLUS</disp>"
                                 "<lang>en</lang></CONFIG></setting>\n";
    WriteFileAtomic(folder + "/setting.xml", settings);
    WriteDefaultImages(folder + "/lang_Q7PLUS_en.xml", folder, nullptr, nullptr);
    return folder;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    const std::string folder = MakeAppFolder();
    if (folder.empty()) {
        std::fprintf(stderr, "cannot prepare a program folder\n");
        return 1;
    }
    CProgramApp app;
    if (!app.Start({QStringLiteral("--app-dir"), QString::fromStdString(folder)}, argv[0]))
        return 1;
    app.State().RaisePasswordState(kPasswordFrequency);
    app.Frame()->resize(1280, 1000);
    app.Frame()->show();
    app.Frame()->ShowView(3);
    auto* view = qobject_cast<CChannelView*>(app.Frame()->OpenView(3)->View());
    if (view == nullptr)
        return 1;
    app.Frame()->OpenView(3)->showMaximized();
    QApplication::processEvents();

    // Every channel in use, with names and tones.
    CChannelTableModel* model = view->Model();
    const CChannelTable& table = model->Table();
    Image& image = app.Doc()->RadioImage();
    const int channels = model->ChannelCount();
    // Two passes: the RX cells create the channels, then their other cells can be set.
    for (int pass = 0; pass < 2; ++pass) {
        for (int n = 1; n <= channels; ++n) {
            for (int c = 1; c < table.ColumnCount(); ++c) {
                if ((table.DataOf(c) == ChannelData::Rx) != (pass == 0))
                    continue;
                switch (table.DataOf(c)) {
                case ChannelData::Rx:
                    table.SetCell(image, app.Doc()->Limits(), n, c,
                                  FrequencyValueText(40000000 + n * 2500), nullptr);
                    break;
                case ChannelData::Name:
                    table.SetCell(image, app.Doc()->Limits(), n, c, "CH" + std::to_string(n),
                                  nullptr);
                    break;
                case ChannelData::Decode:
                    table.SetCellItem(image, app.Doc()->Limits(), n, c, 1 + n % 50, nullptr);
                    break;
                default:
                    break;
                }
            }
        }
    }
    app.Editor().NoteChanged();
    CChannelGrid* grid = view->Grid();
    QApplication::processEvents();

    // The plain table with the same texts and column widths, same size.
    QStandardItemModel plainModel(model->rowCount(), model->columnCount());
    for (int r = 0; r < model->rowCount(); ++r) {
        for (int c = 0; c < model->columnCount(); ++c) {
            auto* item = new QStandardItem(model->index(r, c).data().toString());
            item->setTextAlignment(Qt::AlignCenter);
            plainModel.setItem(r, c, item);
        }
        plainModel.setVerticalHeaderItem(
            r, new QStandardItem(model->headerData(r, Qt::Vertical).toString()));
    }
    QTableView plain;
    plain.setModel(&plainModel);
    plain.resize(grid->size());
    for (int c = 0; c < model->columnCount(); ++c)
        plain.horizontalHeader()->resizeSection(c, grid->horizontalHeader()->sectionSize(c));
    plain.verticalHeader()->setDefaultSectionSize(CChannelGrid::kRowHeight);
    plain.show();
    QApplication::processEvents();

    std::vector<double> ours, floor, edits, editsFull, pastes;
    for (int i = 0; i < runs; ++i) {
        ours.push_back(TimeMs([&] {
            model->Reset();
            grid->viewport()->repaint();
            grid->verticalHeader()->viewport()->repaint();
        }));
        floor.push_back(TimeMs([&] {
            plain.reset();
            plain.viewport()->repaint();
            plain.verticalHeader()->viewport()->repaint();
        }));
    }
    const int rxColumn = [&] {
        for (int c = 0; c < model->columnCount(); ++c) {
            if (table.DataOf(CChannelTableModel::TableColumn(c)) == ChannelData::Rx)
                return c;
        }
        return 0;
    }();
    for (int i = 0; i < runs; ++i) {
        const QString text = QString::fromStdString(FrequencyValueText(44000000 + (i % 2) * 2500));
        edits.push_back(TimeMs([&] {
            model->setData(model->index(0, rxColumn), text);
            // What the event loop does next: paint the regions the refresh marked dirty.
            QApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
            QApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
        }));
    }
    for (int i = 0; i < runs; ++i) {
        const QString text = QString::fromStdString(FrequencyValueText(44000000 + (i % 2) * 2500));
        editsFull.push_back(TimeMs([&] {
            model->setData(model->index(0, rxColumn), text);
            grid->viewport()->repaint();
        }));
    }
    grid->selectAll();
    view->CopyRows();
    for (int i = 0; i < runs; ++i) {
        view->ClearRows();
        grid->setCurrentIndex(model->index(0, 0));
        pastes.push_back(TimeMs([&] {
            view->PasteRows();
            grid->viewport()->repaint();
        }));
    }
    std::vector<double> loads;
    for (int i = 0; i < runs; ++i) {
        loads.push_back(TimeMs([&] {
            CChannelTable fresh;
            fresh.Load(app.Language(), app.Doc()->ModelIndex());
        }));
    }
    const double repaint = Median(ours);
    const double plainMs = Median(floor);
    const double edit = Median(edits);
    const double paste = Median(pastes);
    std::printf("channels: %d, columns: %d, runs: %d\n", channels, model->columnCount(), runs);
    std::printf("reset + repaint, ours:   %8.2f ms\n", repaint);
    std::printf("reset + repaint, plain:  %8.2f ms   ratio %.2f (target <= 1.5)\n", plainMs,
                plainMs > 0 ? repaint / plainMs : 0.0);
    std::printf("  language texts alone:  %8.2f ms\n", Median(loads));
    std::printf("one edit's refresh:      %8.2f ms   (target < 16.7)\n", edit);
    std::printf("  with a full repaint:   %8.2f ms\n", Median(editsFull));
    std::printf("paste of %d rows:       %8.2f ms   ratio to repaint %.2f (target <= 3)\n",
                channels, paste, repaint > 0 ? paste / repaint : 0.0);
    app.Frame()->CloseAllViews();
    return 0;
}
