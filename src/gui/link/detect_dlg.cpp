/*
 * Runs radio detection without freezing the window. Start releases the shared serial port, runs
 * DetectRadio on a worker thread and starts a timer. OnTick polls the worker's done flag, joins
 * the worker, copies the result and calls Finish, which shows the text, turns Cancel into Close,
 * keeps a port found by the search and may offer a restart as the detected model. The worker and
 * the dialog share a heap Shared block through a shared_ptr, so the cancel flag and the result
 * outlive either side. OfferOtherModel is a blocking single-port check run on the GUI thread.
 */
#include "link/detect_dlg.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/program_app.h"
#include "frame/main_frame.h"
#include "link/port_names.h"
#include "link/serial.h"
#include "text/dialog_texts.h"
#include "text/language_discovery.h"

namespace torvak {

namespace {

// The timer interval for polling the worker's done flag; a finished detection shows up within
// about 50 ms.
constexpr int kPollMs = 50;

/// A text of the dialog: the language file's, else the built-in English one.
QString Text(CProgramApp& app, const char* key, const char* english) {
    return LanguageText(app.Language(), "DLG_DETECT", key, english);
}

QString Caption(CProgramApp& app) {
    return Text(app, "title", "Detect Radio");
}

QString ModelName(CProgramApp& app, int model) {
    const std::string name = DisplayModelOfIndex(app.State().ProgramDir(), model);
    // An index with no display name is shown by its number, so index 7 reads "model 7".
    return name.empty() ? QStringLiteral("model %1").arg(model) : Q(name);
}

/// Offers the switch to `model`; the restart asks the save question first.
void OfferSwitch(CProgramApp& app, QWidget* parent, const QString& found, int model) {
    const std::string name = DisplayModelOfIndex(app.State().ProgramDir(), model);
    // No offer is made when the index has no display name to restart with, or when it is already
    // the running model.
    if (name.empty() || model == app.State().ModelIndex()) {
        return;
    }
    const auto answer =
        QMessageBox::question(parent, Caption(app),
                              Text(app, "s_switch", "%1\n\nThis program runs as %2. Switch to %3?")
                                  .arg(found, Q(app.State().DisplayModel()), Q(name)),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer == QMessageBox::Yes) {
        app.RestartWithModel(name);
    }
}

} // namespace

CDetectDlg::CDetectDlg(CProgramApp& app, QWidget* parent)
    : QDialog(parent), m_app(app), m_shared(std::make_shared<Shared>()) {
    setWindowTitle(Caption(app));
    auto* layout = new QVBoxLayout(this);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("detectText"));
    m_text->setWordWrap(true);
    m_text->setMinimumWidth(fontMetrics().averageCharWidth() * 50);
    m_button = new QPushButton(Text(app, "cancel", "Cancel"), this);
    m_button->setObjectName(QStringLiteral("detectButton"));
    layout->addWidget(m_text);
    layout->addWidget(m_button, 0, Qt::AlignRight);
    // One button does two jobs. While the search runs it sets the cancel flag that DetectRadio
    // sees through request.cancel; after Finish it closes the dialog.
    connect(m_button, &QPushButton::clicked, this, [this] {
        if (m_finished) {
            accept();
        } else {
            // The click does not close the dialog. The worker returns with its result, OnTick
            // shows it, and the button then reads Close.
            m_shared->cancel = 1;
        }
    });
    m_timer.setInterval(kPollMs);
    connect(&m_timer, &QTimer::timeout, this, &CDetectDlg::OnTick);
}

CDetectDlg::~CDetectDlg() {
    // Setting cancel before the join lets a running search stop early. The join then waits for the
    // worker, which uses the app's shared port, before the dialog goes away.
    m_shared->cancel = 1;
    if (m_worker.joinable()) {
        m_worker.join(); // a cancelled search returns before its next candidate
    }
}

void CDetectDlg::Start() {
    CApplicationState& state = m_app.State();
    // A transfer left by Exit may still be in its last block on the shared port.
    m_app.Runner().CancelAndWait();
    m_app.SharedPort().Close();
    DetectRequest request;
    request.preferredModel = state.ModelIndex();
    // A nonzero AutoPort makes DetectRadio search the ports; otherwise only portNumber is asked.
    request.autoSearch = state.AutoPort() != 0;
    request.portNumber = state.Port();
    request.cancel = &m_shared->cancel;
    m_text->setText(request.autoSearch
                        ? Text(m_app, "s_searching", "Searching the ports for a radio…")
                        : Text(m_app, "s_asking", "Asking the radio on %1…")
                              .arg(Q(PortName(request.portNumber))));
    // The lambda captures the shared_ptr, the port pointer and the request by value, so it touches
    // no member of the dialog.
    std::shared_ptr<Shared> shared = m_shared;
    CSerial* port = &m_app.SharedPort();
    m_worker = std::thread([shared, port, request] {
        shared->result = DetectRadio(*port, request);
        shared->done = true; // last: the result is complete before the dialog reads it
    });
    m_timer.start();
}

void CDetectDlg::OnTick() {
    // done is atomic and read with the default sequentially consistent load. Once it reads true,
    // the result the worker stored before setting done is visible here.
    if (!m_shared->done.load()) {
        return;
    }
    m_timer.stop();
    // The join returns at once in practice, because setting done is the worker's last step.
    m_worker.join();
    m_result = m_shared->result;
    Finish();
}

// Builds the message from m_result, which holds the detection only after OnTick has copied it in.
QString CDetectDlg::ResultText() const {
    const QString port = Q(PortName(m_result.portNumber));
    switch (m_result.outcome) {
    case DetectOutcome::Found:
        return Text(m_app, "s_found", "A %1 (model %2) answered on %3.\nIdentification: %4")
            .arg(ModelName(m_app, m_result.modelIndex))
            .arg(m_result.modelIndex)
            .arg(port, Q(IdentificationText(m_result)));
    case DetectOutcome::UnknownRadio:
        return Text(m_app, "s_unknown",
                    "A radio answered on %1, but its identification names no model this "
                    "program knows: %2")
            .arg(port, Q(IdentificationText(m_result)));
    case DetectOutcome::NoAnswer: {
        QString text = Text(m_app, "s_noanswer", "No radio answered.");
        // PortDiagnosis gets the search mode and the configured port; its text is appended only
        // when it is non-empty.
        const std::string why = PortDiagnosis(m_app.State().AutoPort() != 0, m_app.State().Port());
        if (!why.empty()) {
            text += QStringLiteral("\n\n") + Q(why);
        }
        return text;
    }
    case DetectOutcome::PortError:
        // A port error shows only the diagnosis for the configured port, asked without the search
        // flag.
        return Q(PortDiagnosis(false, m_app.State().Port()));
    case DetectOutcome::Cancelled:
        return Text(m_app, "s_cancelled", "Cancelled.");
    }
    // Reached only for an outcome value outside the listed cases.
    return QString();
}

void CDetectDlg::Finish() {
    m_finished = true;
    m_text->setText(ResultText());
    m_button->setText(Text(m_app, "close", "Close"));
    // Only an automatic search with a positive port number stores the port, so a fixed port
    // setting is never overwritten.
    if (m_result.outcome == DetectOutcome::Found && m_result.portNumber > 0 &&
        m_app.State().AutoPort() != 0) {
        m_app.State().SetPort(m_result.portNumber); // as a transfer's search keeps the port
        m_app.Frame()->ShowPortStatus(m_result.portNumber);
    }
    if (m_result.outcome == DetectOutcome::Found &&
        m_result.modelIndex != m_app.State().ModelIndex()) {
        // The shown result text becomes the first paragraph of the switch question.
        OfferSwitch(m_app, this, m_text->text(), m_result.modelIndex);
    }
}

void CDetectDlg::Run(CProgramApp& app) {
    CDetectDlg dialog(app, app.Frame());
    // Start must come before exec(): exec's event loop drives the timer that delivers the result.
    dialog.Start();
    dialog.exec();
}

void CDetectDlg::OfferOtherModel(CProgramApp& app, int port) {
    // Runs synchronously on the GUI thread with a wait cursor. It closes the shared port and asks
    // only the given port, and no cancel flag is set here.
    app.SharedPort().Close();
    DetectRequest request;
    request.preferredModel = app.State().ModelIndex();
    request.portNumber = port;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const DetectResult result = DetectRadio(app.SharedPort(), request); // one port: about 1 s
    QApplication::restoreOverrideCursor();
    // Only a found radio of another model leads to the question; every other outcome ends
    // silently.
    if (result.outcome == DetectOutcome::Found && result.modelIndex != app.State().ModelIndex()) {
        OfferSwitch(app, app.Frame(),
                    Text(app, "s_answered", "A %1 answered on %2.")
                        .arg(ModelName(app, result.modelIndex), Q(PortName(port))),
                    result.modelIndex);
    }
}

} // namespace torvak
