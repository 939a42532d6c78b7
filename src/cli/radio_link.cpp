/*
 * Chooses the serial port a command talks to, and turns every way a radio exchange can end into an
 * exit status and message. Configure picks one port from the settings and the --port, --auto or
 * --device options; ConfigureFleet collects several radios and numbers them. A --device path or a
 * fleet is reached through a private temporary folder of symbolic links named by port, and
 * kPortDirVariable is set to that folder; the destructor removes the links and the folder and
 * restores the variable. Transfer and Detect first run CheckPort, then run the exchange on another
 * thread while this thread polls for Ctrl+C and relays it as a cancel request. A port found by a
 * search is kept through UsePort.
 */
#include "radio_link.h"

#include <climits>
#include <cstdlib>
#include <thread>
#include <unistd.h>

#include "cli_session.h"
#include "exchange/model_language.h"
#include "exit_status.h"
#include "interrupt_guard.h"
#include "link/port_names.h"
#include "link/radio_detect.h"
#include "link/serial.h"
#include "link/transfer_runner.h"
#include "link/transfer_steps.h"
#include "progress_display.h"
#include "radio/program_doc.h"
#include "text/text_catalogue.h"

namespace torvak::cli {

namespace {

// Poll interval of the loops in Transfer and Detect that relay Ctrl+C and refresh the progress.
constexpr int kPollMs = 20;
constexpr int kDevicePort = 1; ///< the number --device is mapped to

// Replaces each newline, so a catalogue text fits into a one-line message.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n')
            c = ' ';
    }
    return text;
}

// Relative paths are joined to the current folder, so a link in the temporary folder still leads
// to the device; if getcwd fails, the path is returned unchanged.
std::string AbsolutePath(const std::string& path) {
    if (!path.empty() && path[0] == '/')
        return path;
    char* cwd = ::getcwd(nullptr, 0);
    std::string result = cwd != nullptr ? std::string(cwd) + "/" + path : path;
    std::free(cwd);
    return result;
}

} // namespace

OptionDef PortsRangeOption() {
    return {"--ports", true, "LIST", "several COM ports at once: 33-40, or 5,7,9"};
}

bool NamesSeveralRadios(const CCommandLine& args) {
    // For example, one --port and one --device count 2 and name several radios.
    return args.Has("--ports") || args.Values("--port").size() + args.Values("--device").size() > 1;
}

std::string FleetTarget::Where() const {
    // Port 0 marks a target given by --device, which is named by its path alone.
    if (port == 0)
        return device;
    return PortName(port) + " (" + device + ")";
}

namespace {

/// "33-40", "5", "5,7,9-11" → the port numbers in order; false for anything else.
bool ParsePortList(const std::string& text, std::vector<int>& ports) {
    // The loop also runs when start reaches the end of the text, so a trailing comma produces an
    // empty item for ParseIntArgument. "9-11" adds 9, 10 and 11; a reversed range such as "40-33"
    // is rejected.
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string item =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const std::size_t dash = item.find('-');
        std::optional<int> first = ParseIntArgument(item.substr(0, dash), kFirstPort, kLastPort);
        std::optional<int> last =
            dash == std::string::npos
                ? first
                : ParseIntArgument(item.substr(dash + 1), kFirstPort, kLastPort);
        if (!first || !last || *last < *first)
            return false;
        for (int p = *first; p <= *last; ++p)
            ports.push_back(p);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // Ports are appended to what the vector already holds, and duplicates are kept; ConfigureFleet
    // rejects them later.
    return !ports.empty();
}

/// The device a path finally leads to, for telling two names of one device apart.
std::string CanonicalDevice(const std::string& path) {
    // realpath follows symbolic links, so two names of one tty compare equal; when it fails, the
    // absolute path is compared instead.
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr)
        return AbsolutePath(path);
    std::string result = real;
    std::free(real);
    return result;
}

} // namespace

std::vector<OptionDef> PortOptions() {
    return {{"--port", true, "N", "use COM port N only (no search)"},
            {"--auto", false, "", "search every port for the radio, the configured one first"},
            {"--device", true, "PATH", "use this serial device"}};
}

CRadioLink::CRadioLink(CCliSession& session) : m_session(session) {}

// Nothing was mapped when no folder was made. The links go first because rmdir removes only an
// empty folder.
CRadioLink::~CRadioLink() {
    if (m_linkDir.empty())
        return;
    for (const std::string& link : m_links)
        ::unlink(link.c_str());
    ::rmdir(m_linkDir.c_str());
    if (m_hadPortDir)
        ::setenv(kPortDirVariable, m_previousPortDir.c_str(), 1);
    else
        ::unsetenv(kPortDirVariable);
}

int CRadioLink::Configure(const CCommandLine& args) {
    if (NamesSeveralRadios(args))
        return m_session.Fail(kExitUsage,
                              "this command works on one radio: give --port or --device once");
    // Each kind of option counts once here; repeats of one option were already rejected as naming
    // several radios.
    const int given = (args.Has("--port") ? 1 : 0) + (args.Has("--auto") ? 1 : 0) +
                      (args.Has("--device") ? 1 : 0);
    if (given > 1)
        return m_session.Fail(kExitUsage, "give only one of --port, --auto and --device");
    // The settings give the defaults; a stored port outside the range falls back to kFirstPort.
    m_autoSearch = m_session.App().AutoPort() != 0;
    m_port = m_session.App().Port();
    if (m_port < kFirstPort || m_port > kLastPort)
        m_port = kFirstPort;
    if (args.Has("--auto"))
        m_autoSearch = true;
    // An explicit port turns the search off, even when the settings ask for it.
    if (auto text = args.Value("--port")) {
        std::optional<int> port = ParseIntArgument(*text, kFirstPort, kLastPort);
        if (!port)
            return m_session.Fail(kExitUsage, "--port takes 1..255, not \"" + *text + "\"");
        m_autoSearch = false;
        m_port = *port;
    }
    // --device overrides the port number with kDevicePort inside MapDevice.
    if (auto device = args.Value("--device"))
        return MapDevice(*device);
    return kExitOk;
}

int CRadioLink::ConfigureFleet(const CCommandLine& args) {
    if (args.Has("--auto"))
        return m_session.Fail(kExitUsage, "--auto finds one radio; name each radio with --port, "
                                          "--ports or --device");
    std::vector<FleetTarget> targets;
    std::vector<int> ports;
    for (const std::string& text : args.Values("--port")) {
        std::optional<int> port = ParseIntArgument(text, kFirstPort, kLastPort);
        if (!port)
            return m_session.Fail(kExitUsage, "--port takes 1..255, not \"" + text + "\"");
        ports.push_back(*port);
    }
    for (const std::string& text : args.Values("--ports")) {
        if (!ParsePortList(text, ports))
            return m_session.Fail(
                kExitUsage, "--ports takes a list such as 33-40 or 5,7,9, not \"" + text + "\"");
    }
    // Each COM number must lead to a device now; its absolute path is stored, so the duplicate
    // check compares like with like.
    for (int port : ports) {
        const std::string device = PortDevicePath(port);
        if (device.empty())
            return m_session.Fail(kExitUsage, PortName(port) + " leads to no device");
        targets.push_back({port, AbsolutePath(device), 0});
    }
    for (const std::string& device : args.Values("--device")) {
        if (device.empty())
            return m_session.Fail(kExitUsage, "--device needs a path");
        targets.push_back({0, device, 0});
    }
    // Two workers on one device would each see half of the radio's answers: every radio once.
    for (std::size_t i = 0; i < targets.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            // A port number repeated, or two entries whose resolved devices match (a --port and a
            // --device to one tty, for example), fail with both names.
            const bool samePort = targets[i].port != 0 && targets[i].port == targets[j].port;
            if (samePort ||
                CanonicalDevice(targets[i].device) == CanonicalDevice(targets[j].device))
                return m_session.Fail(kExitUsage, targets[j].Where() + " and " +
                                                      targets[i].Where() +
                                                      " name the same radio; give each radio once");
        }
    }
    if (targets.empty())
        return m_session.Fail(kExitUsage, "name the radios with --device, --port or --ports");
    // Mapped numbers run from 1 to the count of targets, so they must stay inside the port range.
    if (targets.size() > static_cast<std::size_t>(kLastPort))
        return m_session.Fail(kExitUsage, "at most 255 radios at once");
    if (int status = MakeLinkFolder("the radios"); status != kExitOk)
        return status;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // The first target becomes port 1 in the private folder, the second port 2, and so on,
        // whatever COM number it was given.
        targets[i].mapped = static_cast<int>(i) + 1;
        if (!LinkPort(targets[i].mapped, targets[i].device))
            return m_session.Fail(kExitLink, "cannot map " + targets[i].device);
    }
    // The previous value is kept so the destructor can restore it, or unset the variable if it was
    // absent.
    const char* previous = std::getenv(kPortDirVariable);
    m_hadPortDir = previous != nullptr;
    if (previous != nullptr)
        m_previousPortDir = previous;
    ::setenv(kPortDirVariable, m_linkDir.c_str(), 1);
    m_fleet = std::move(targets);
    m_autoSearch = false;
    return kExitOk;
}

int CRadioLink::MakeLinkFolder(const std::string& what) {
    // mkdtemp fills in the X's in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/torvak-device-XXXXXX";
    if (::mkdtemp(pattern) == nullptr)
        return m_session.Fail(kExitLink, "cannot create a temporary folder for " + what);
    m_linkDir = pattern;
    return kExitOk;
}

bool CRadioLink::LinkPort(int port, const std::string& device) {
    // The entry is named like the port, so the port layer finds it by number once kPortDirVariable
    // points at this folder.
    const std::string entry = m_linkDir + "/" + PortName(port);
    if (::symlink(AbsolutePath(device).c_str(), entry.c_str()) != 0)
        return false;
    m_links.push_back(entry);
    return true;
}

int CRadioLink::MapDevice(const std::string& device) {
    // The clone and test links address ports by number; a private port folder maps one number
    // to the device for this run only.
    if (device.empty())
        return m_session.Fail(kExitUsage, "--device needs a path");
    if (int status = MakeLinkFolder(device); status != kExitOk)
        return status;
    if (!LinkPort(kDevicePort, device))
        return m_session.Fail(kExitLink, "cannot map " + device);
    const char* previous = std::getenv(kPortDirVariable);
    m_hadPortDir = previous != nullptr;
    if (previous != nullptr)
        m_previousPortDir = previous;
    ::setenv(kPortDirVariable, m_linkDir.c_str(), 1);
    m_device = device;
    m_autoSearch = false;
    m_port = kDevicePort;
    return kExitOk;
}

void CRadioLink::UsePort(int port) {
    // Only a search adopts the port a transfer or detection reports; a fixed port or a --device
    // mapping is never replaced.
    if (m_autoSearch && port >= kFirstPort && port <= kLastPort) {
        m_autoSearch = false;
        m_port = port;
    }
}

std::string CRadioLink::Where() const {
    if (!m_device.empty())
        return m_device;
    // A port entry can vanish with the radio it led to; the message still names that device.
    const std::string device = m_checkedDevice.empty() ? PortDevicePath(m_port) : m_checkedDevice;
    return device.empty() ? PortName(m_port) : PortName(m_port) + " (" + device + ")";
}

// With the search there is no single port to try beforehand.
int CRadioLink::CheckPort() {
    if (m_autoSearch)
        return kExitOk;
    CSerial probe;
    // The probe is closed at the end of this scope; the device behind the port is remembered for
    // Where.
    if (probe.Open(m_port)) {
        m_checkedDevice = PortDevicePath(m_port);
        return kExitOk;
    }
    const std::string device = m_device.empty() ? PortDevicePath(m_port) : m_device;
    // With --device the path already names the device, so no port name is put in front of it.
    const std::string name = m_device.empty() ? PortName(m_port) + ": " : std::string();
    return m_session.Fail(kExitLink, "the port cannot be opened: " + name +
                                         PortErrorText(probe.LastError(), device));
}

int CRadioLink::Transfer(CProgramDoc& doc, bool write, bool skipIdentification, Image& image) {
    if (int status = CheckPort(); status != kExitOk)
        return status;
    // Catches Ctrl+C for the transfer; it is read below through Interrupted.
    CInterruptGuard interrupt;
    CSerial port;
    std::shared_ptr<CTransferJob> job =
        MakeTransferJob(doc, port, write ? kDirectionWrite : kDirectionRead, skipIdentification,
                        m_autoSearch, m_port, TodayLocalDate());
    CTransferRunner runner;
    // Any start result other than Started is reported as a model without a clone protocol.
    if (runner.Start(job) != CTransferRunner::StartResult::Started)
        return m_session.Fail(kExitUsage, "model " + std::to_string(doc.ModelIndex()) +
                                              " has no clone protocol");
    {
        CProgressDisplay progress(write ? "Writing" : "Reading", m_session.Quiet());
        while (runner.IsRunning()) {
            // Cancel is only requested; the loop waits until the worker itself stops.
            if (CInterruptGuard::Interrupted())
                job->m_cancel.store(1);
            progress.Update(job->m_progress.load());
            SleepMs(kPollMs);
        }
        runner.Wait();
        const std::int32_t done = job->m_status.load();
        // The bar reaches 100 only when the job ended in success.
        if (done == kStatusReadDone || done == kStatusWriteDone)
            progress.Update(100);
    }
    port.Close();

    const std::int32_t status = job->m_status.load();
    // An interrupt wins over any job status, including a completed one.
    if (CInterruptGuard::Interrupted())
        return m_session.Fail(kExitCancelled, std::string("cancelled; ") +
                                                  (write ? "the radio may hold a partial write"
                                                         : "nothing was written"));
    if (status == kStatusReadDone || status == kStatusWriteDone)
        UsePort(job->m_portNumber.load());

    // A radio of another model does not take this model's handshake or identification; on a
    // fixed port the radio is asked what it is, so the message can name it.
    std::string otherRadio;
    // Only on a fixed port is the radio probed again after a failure at identification, to name
    // the model that answered.
    if (!m_autoSearch && TransferFailedAtIdentification(*job)) {
        CSerial probe;
        DetectRequest request;
        request.preferredModel = doc.ModelIndex();
        request.portNumber = m_port;
        const DetectResult found = DetectRadio(probe, request);
        // Only a different known model is named; the same model or no answer adds nothing.
        if (found.outcome == DetectOutcome::Found && found.modelIndex != doc.ModelIndex())
            otherRadio = "; a " + ModelDisplayName(m_session, found.modelIndex) + " (model " +
                         std::to_string(found.modelIndex) + ") answered on " + Where() +
                         (write ? ", the file is for model " + std::to_string(doc.ModelIndex())
                                : ": torvak read without --model reads it");
    }

    XmlDocument& language = doc.Language();
    // A read speaks the protocol of the model it was asked for; a radio of another model may
    // not answer at all, so the message says which model that was.
    const std::string asModel = write ? std::string()
                                      : " (read as model " + std::to_string(doc.ModelIndex()) +
                                            " " + LoadText(language, "CONFIG", "disp", "") +
                                            "; --model N reads another model)";
    switch (status) {
    case kStatusReadDone:
    case kStatusWriteDone:
        image = job->m_image;
        return kExitOk;
    case kStatusPortError: {
        // The port's own error text is preferred; Where names the port when that text is empty.
        const std::string reason = port.LastErrorText();
        return m_session.Fail(kExitLink,
                              "the port cannot be opened: " + (reason.empty() ? Where() : reason));
    }
    case kStatusCommError:
        return m_session.Fail(
            kExitLink,
            std::string(m_autoSearch ? "no radio answered on any port"
                                     : "no answer, or a short or wrong reply (such as a wrong "
                                       "acknowledge), on " +
                                           Where()) +
                ": " + OneLine(LoadText(language, "DLG_WR", "s_commerr", "")) + asModel +
                otherRadio);
    case kStatusReadIdError:
        return m_session.Fail(kExitLink, "wrong radio identification: " +
                                             OneLine(LoadText(language, "VIEW_MODEL", "modelerr",
                                                              "the radio is another model")) +
                                             asModel + otherRadio);
    case kStatusWriteIdError:
        return m_session.Fail(kExitLink, "wrong radio identification: " +
                                             OneLine(LoadText(language, "VIEW_MODEL", "banderr2",
                                                              "the radio does not match")) +
                                             otherRadio);
    default:
        return m_session.Fail(kExitLink, "the transfer ended without a result");
    }
}

// Empty when no language file is found for the model or the file fails to open.
std::string ModelDisplayName(CCliSession& session, int model) {
    CApplicationState& app = session.App();
    const std::string path = FindLanguageFileForModel(session.ProgramDir(), model,
                                                      app.DisplayModel(), app.LanguageCode());
    XmlDocument language;
    if (path.empty() || !language.OpenAtRoot(path))
        return std::string();
    return LoadText(language, "CONFIG", "disp", "");
}

int CRadioLink::Detect(int preferredModel, DetectResult& result) {
    if (int status = CheckPort(); status != kExitOk)
        return status;
    CInterruptGuard interrupt;
    // The worker shares these atomics, the port and the result by reference; join below keeps them
    // alive until it ends.
    std::atomic<std::int32_t> cancel{0};
    std::atomic<std::int32_t> done{0};
    CSerial port;
    DetectRequest request;
    request.preferredModel = preferredModel;
    request.autoSearch = m_autoSearch;
    request.portNumber = m_port;
    request.cancel = &cancel;
    // The detection runs beside the main thread so that Ctrl+C reaches it as a cancel request.
    std::thread worker([&] {
        UsePreciseTimers();
        result = DetectRadio(port, request);
        done.store(1);
    });
    // Cancel is set each time an interrupt is seen; the loop ends only when the worker marks
    // itself done.
    while (done.load() == 0) {
        if (CInterruptGuard::Interrupted())
            cancel.store(1);
        SleepMs(kPollMs);
    }
    worker.join();

    switch (result.outcome) {
    case DetectOutcome::Found:
        UsePort(result.portNumber);
        return kExitOk;
    case DetectOutcome::UnknownRadio:
        // The port is adopted first, so Where names the port where the unknown radio answered.
        UsePort(result.portNumber);
        return m_session.Fail(
            kExitLink,
            std::string("a radio answered on ") + Where() + " to the handshake of the " +
                (result.largeFamily ? "8 KB family (models 3, 4)" : "1 KB family (models 0..2)") +
                ", but its identification " + IdentificationText(result) +
                (result.identificationLength < 8 ? " (short)" : "") + " matches no known model");
    case DetectOutcome::PortError:
        return m_session.Fail(kExitLink, "the port cannot be opened: " + port.LastErrorText());
    case DetectOutcome::Cancelled:
        return m_session.Fail(kExitCancelled, "cancelled; nothing was read or written");
    case DetectOutcome::NoAnswer:
    default:
        // With the search no single port is named; otherwise the message says both handshakes went
        // unanswered.
        return m_session.Fail(kExitLink, m_autoSearch
                                             ? std::string("no radio answered on any port")
                                             : "no radio answered on " + Where() +
                                                   " (neither family's handshake got an answer)");
    }
}

} // namespace torvak::cli
