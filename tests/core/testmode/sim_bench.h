#pragma once
// A simulated radio on a pseudo-terminal, mapped to a COM number, with the host's
// side of the test link (shared port, document image, context) ready to use.

#include <cstdint>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "link/serial.h"
#include "port_dir.h"
#include "radio/image.h"
#include "sim_process.h"
#include "temp_dir.h"
#include "testmode/test_link.h"

namespace torvak::test {

using Request = std::vector<std::uint8_t>;
using Requests = std::vector<Request>;

/// Bytes of a text (no terminator).
inline Request Bytes(const std::string& text) {
    return Request(text.begin(), text.end());
}

/// An image with recognisable contents: byte i is (i * 7 + 3) mod 256, an identification and a
/// serial number of its own, and alignment values that read back as plausible numbers.
inline Image SampleRadioImage() {
    Image image{};
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i * 7 + 3);
    const std::uint8_t id[] = {'T', 'V', 'K', '8', 'K', 'V', 0x01, 0x02};
    std::copy(std::begin(id), std::end(id), image.begin() + 0x1860);
    return image;
}

class CSimBench {
public:
    static constexpr int kPort = 5;

    /// Starts the simulator for `model` on `radioImage` (written to a file), mapped to COM5, with
    /// extra simulator options (e.g. {"--fault", "silence"}). The host image starts as
    /// `hostImage`, the context uses COM5 without search.
    CSimBench(int model, const Image& radioImage, const Image& hostImage,
              const std::vector<std::string>& extra = {})
        : m_image(hostImage) {
        m_dir.Write("radio.bin", std::string(radioImage.begin(), radioImage.end()));
        std::vector<std::string> args = {
            "--model", std::to_string(model), "--image", m_dir.File("radio.bin"),
            "--log",   m_dir.File("sim.log"), "--save",  m_dir.File("saved.dat")};
        args.insert(args.end(), extra.begin(), extra.end());
        m_sim = std::make_unique<CSimProcess>(args);
        if (m_sim->Started())
            m_ports.Map(kPort, m_sim->Device());
        context.serial = &serial;
        context.image = &m_image;
        context.modelIndex = model;
        context.autoport = false;
        context.port = kPort;
        context.showPortStatus = [this](int p) { shownPorts.push_back(p); };
    }
    CSimBench(int model, const std::vector<std::string>& extra = {})
        : CSimBench(model, SampleRadioImage(), SampleRadioImage(), extra) {}

    bool Started() const { return m_sim->Started(); }
    /// The simulator's device (what COM5 links to).
    const std::string& Device() const { return m_sim->Device(); }
    CPortDir& Ports() { return m_ports; }
    Image& HostImage() { return m_image; }

    /// The requests the radio has taken so far (closes nothing; the log is written per request).
    /// The radio writes a request's line once it has answered it (and taken any acknowledge that
    /// belongs to it), so the log is read again until it stays the same for a moment.
    Requests Log() const {
        Requests previous = ReadSimLog(m_dir.File("sim.log"));
        for (int i = 0; i < 50; ++i) {
            ::usleep(60000);
            Requests current = ReadSimLog(m_dir.File("sim.log"));
            if (current == previous)
                return current;
            previous = current;
        }
        return previous;
    }
    /// The requests taken after the first `skip` ones.
    Requests LogAfter(std::size_t skip) const {
        Requests all = Log();
        return skip >= all.size() ? Requests{}
                                  : Requests(all.begin() + static_cast<long>(skip), all.end());
    }
    /// Stops the simulator and returns the memory it saved on exit.
    Image RadioImage() {
        serial.Close();
        m_sim->Stop();
        std::string saved = m_dir.Read("saved.dat");
        Image image{};
        if (saved.size() >= image.size())
            std::copy(saved.end() - static_cast<long>(image.size()), saved.end(), image.begin());
        return image;
    }

    CSerial serial;
    TestLinkContext context;
    std::vector<int> shownPorts;

private:
    CTempDir m_dir;
    CPortDir m_ports;
    Image m_image;
    std::unique_ptr<CSimProcess> m_sim;
};

} // namespace torvak::test
