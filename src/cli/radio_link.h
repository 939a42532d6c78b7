#pragma once
// The radio connection of one command: which port (--port N, --auto, --device
// PATH, or the settings' autoport/port), clone transfers run on a worker thread
// with a progress display and Ctrl+C passed on as a cancel request, and the
// exit status and message of every way a link can fail.

#include <string>

#include "command_line.h"
#include "radio/image.h"

namespace torvak {
class CProgramDoc;
struct DetectResult;
} // namespace torvak

namespace torvak::cli {

class CCliSession;

/// The display name of a model ("Q7PLUS") from its language file; "" when there is none.
std::string ModelDisplayName(CCliSession& session, int model);

/// Port options every radio command takes.
std::vector<OptionDef> PortOptions();
/// The option of the commands that work on several radios at once (--ports 33-40).
OptionDef PortsRangeOption();
/// True when the options name several radios: --port or --device given more than once, or
/// --ports.
bool NamesSeveralRadios(const CCommandLine& args);

/// One radio of a fleet as the user named it.
struct FleetTarget {
    int port = 0;       ///< the COM number given (--port, --ports), 0 for --device
    std::string device; ///< the device it leads to
    int mapped = 0;     ///< the number it has in this run's private port folder
    /// "COM33 (/dev/ttyUSB0)", or the --device path.
    std::string Where() const;
};

class CRadioLink {
public:
    explicit CRadioLink(CCliSession& session);
    /// Removes the private port folder of --device and restores TORVAK_PORT_DIR.
    ~CRadioLink();
    CRadioLink(const CRadioLink&) = delete;
    CRadioLink& operator=(const CRadioLink&) = delete;

    /// Takes the port options; returns the exit status (message printed on a usage error).
    int Configure(const CCommandLine& args);

    /// Takes the port options naming several radios (every --port, --device and --ports
    /// entry, each radio once; no --auto); returns the exit status (message printed on a usage
    /// error). The radios are then reached as the numbers FleetTargets() gives.
    int ConfigureFleet(const CCommandLine& args);
    const std::vector<FleetTarget>& FleetTargets() const { return m_fleet; }

    /// Checks that the chosen port opens (no check with the port search); returns the exit
    /// status, with the reason printed when it does not.
    int CheckPort();

    /// Runs one clone transfer of the document's model. Reading: `image` receives the radio's
    /// image. Writing: the document is prepared (date, identification) and `image` receives what
    /// was sent. Returns the exit status; a found port is used by later transfers.
    int Transfer(CProgramDoc& doc, bool write, bool skipIdentification, Image& image);

    /// Asks the radio on the chosen port (or, with the search, on any port) what it is; the
    /// preferred model's family is tried first. Ctrl+C cancels. Returns the exit status: 0 when
    /// a radio of a known model answered; otherwise the failure is printed (for a radio of no
    /// known model with the bytes it sent). A radio found by the search is used by later
    /// transfers.
    int Detect(int preferredModel, DetectResult& result);

    bool AutoSearch() const { return m_autoSearch; }
    int Port() const { return m_port; }
    /// After a test-link exchange found the radio elsewhere: use that port from now on.
    void UsePort(int port);
    /// "COM7 (/dev/ttyUSB0)", or the --device path.
    std::string Where() const;

private:
    int MapDevice(const std::string& device);
    int MakeLinkFolder(const std::string& what);
    bool LinkPort(int port, const std::string& device);

    CCliSession& m_session;
    bool m_autoSearch = true;
    int m_port = 1;
    std::string m_device;        ///< --device path, empty otherwise
    std::string m_checkedDevice; ///< the device the port mapped to when it was checked
    std::string m_linkDir;       ///< private folder holding COM1 -> device (COM1..n for a fleet)
    std::vector<std::string> m_links; ///< the entries made in it
    std::vector<FleetTarget> m_fleet;
    bool m_hadPortDir = false;
    std::string m_previousPortDir;
};

} // namespace torvak::cli
