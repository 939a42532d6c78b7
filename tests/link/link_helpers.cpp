/*
 * Builds test images and runs one clone transfer end to end against a simulator process.
 * RunTransfer starts the simulator as COM7 in a fresh port folder, with a request log and a save
 * file. It then makes a CTransferJob, either by hand or from a CProgramDoc, runs it on a
 * CTransferRunner and waits for it. Once the port is closed and the simulator stopped, it gathers
 * the job's final fields, the document's state, the logged requests and the simulator's saved
 * memory into one TransferOutcome. RequestsOf and RequestAddress pick read or write requests out
 * of that log.
 */
#include "link_helpers.h"

#include <cstring>
#include <memory>

#include "link/serial.h"
#include "link/transfer_runner.h"
#include "link/transfer_steps.h"
#include "port_dir.h"
#include "radio/program_doc.h"
#include "sim_process.h"
#include "temp_dir.h"
#include "util/file_io.h"
#include "xml/xml_document.h"

namespace torvak::test {

namespace {

// Offsets of the eight identification bytes in a small or a large model's image; PutIdent picks
// one through IsLargeModel.
constexpr std::size_t kSmallIdent = 0x3D0;
constexpr std::size_t kLargeIdent = 0x1860;
// One row per model, indexed directly by the model number, so callers must pass a model from 0 to
// 4.
constexpr std::uint8_t kIdents[5][8] = {
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00},
    {0x31, 0x35, 0x03, 0xFF, 0x90, 0x01, 0xE0, 0x01},
    {0x32, 0x35, 0x03, 0xFF, 0x90, 0x01, 0xE0, 0x01},
    {'V', 'R', '-', '3', '1', '7', '9', 0xFF},
    {'V', 'R', '-', '3', '1', '7', 'K', 0xFF},
};

// Overwrites eight bytes at the model's identification offset, so an image keeps its pattern
// everywhere except there.
void PutIdent(Image& image, int model) {
    std::memcpy(&image[IsLargeModel(model) ? kLargeIdent : kSmallIdent], kIdents[model], 8);
}

} // namespace

Image RadioDefaultImage(int model) {
    Image image;
    image.fill(0xFF);
    PutIdent(image, model);
    return image;
}

Image PatternImage(int model, std::uint8_t seed) {
    Image image;
    for (std::size_t i = 0; i < image.size(); ++i) {
        // Truncated to eight bits. With seed 0x19, byte 0 is 0x19, byte 1 is 0x20, and byte 256 is
        // (25 + 1792 + 1) mod 256 = 0x1A, so the i >> 8 term shifts each 256-byte run.
        image[i] = static_cast<std::uint8_t>(seed + i * 7 + (i >> 8));
    }
    PutIdent(image, model);
    return image;
}

TransferOutcome RunTransfer(const TransferSetup& setup) {
    CPortDir ports;
    CTempDir scratch;
    const std::string log = scratch.File("requests.log");
    const std::string saved = scratch.File("radio.dat");
    std::vector<std::string> args = {"--model",    std::to_string(setup.model),
                                     "--port-dir", ports.Path(),
                                     "--com",      "7",
                                     "--log",      log,
                                     "--save",     saved};
    args.insert(args.end(), setup.simArgs.begin(), setup.simArgs.end());
    CSimProcess sim(args);
    TransferOutcome outcome;
    // Without a running simulator, the outcome keeps its -1 status, progress and port, and its
    // empty images.
    if (!sim.Started()) {
        return outcome;
    }
    CSerial port;
    XmlDocument language;
    CProgramDoc doc(scratch.Path(), setup.model, language);
    std::shared_ptr<CTransferJob> job;
    if (setup.throughDocument) {
        // The document starts from the setup's image, snapshotted, with a fixed path and title
        // that the outcome reports back.
        doc.ResetImage();
        doc.RadioImage() = setup.image;
        doc.TakeSnapshot();
        doc.SetPath(scratch.File("mine.dat"));
        doc.SetTitle("mine");
        // A fixed StampDate keeps anything stamped into the image the same on every run.
        job = MakeTransferJob(doc, port, setup.direction, setup.skipIdentification,
                              setup.autoSearch, setup.configuredPort, StampDate{2026, 12, 9});
        // Taken after MakeTransferJob, so it already holds any stamp the job's creation wrote.
        outcome.documentBefore = doc.RadioImage();
    } else {
        job = std::make_shared<CTransferJob>();
        // The job keeps a raw pointer to the local port, which stays alive until after the worker
        // has finished.
        job->m_port = &port;
        job->m_modelIndex = setup.model;
        job->m_direction = setup.direction;
        // The job takes 1 or 0 for each flag rather than a bool.
        job->m_skipIdentification = setup.skipIdentification ? 1 : 0;
        job->m_autoSearch = setup.autoSearch ? 1 : 0;
        job->m_portNumber = setup.configuredPort;
        job->m_image = setup.image;
    }
    {
        CTransferRunner runner;
        runner.Start(job);
        runner.Wait();
    }
    port.Close();
    sim.Stop();
    if (setup.throughDocument) {
        // FinishTransfer runs only after the worker is done, and decides whether the read image
        // enters the document.
        outcome.documentTaken = FinishTransfer(doc, *job);
        outcome.documentAfter = doc.RadioImage();
        outcome.documentModified = doc.IsModified();
        outcome.documentPath = doc.Path();
        outcome.documentTitle = doc.Title();
    }
    outcome.status = job->m_status;
    outcome.progress = job->m_progress;
    outcome.portNumber = job->m_portNumber;
    outcome.image = job->m_image;
    outcome.requests = ReadSimLog(log);
    // The outcome's radio stays all zero when the save file is missing or not exactly
    // kDataFileSize bytes; otherwise the image past the kHeaderSize header is copied.
    if (auto bytes = ReadWholeFile(saved); bytes && bytes->size() == kDataFileSize) {
        std::memcpy(outcome.radio.data(), bytes->data() + kHeaderSize, kImageSize);
    }
    return outcome;
}

std::vector<std::vector<std::uint8_t>> RequestsOf(const TransferOutcome& outcome, char command) {
    std::vector<std::vector<std::uint8_t>> found;
    for (const auto& request : outcome.requests) {
        // Requests shorter than four bytes are skipped, so RequestAddress can read bytes 1 and 2
        // of anything returned here.
        if (request.size() >= 4 && request[0] == static_cast<std::uint8_t>(command)) {
            found.push_back(request);
        }
    }
    return found;
}

int RequestAddress(const std::vector<std::uint8_t>& request) {
    // Big-endian address from bytes 1 and 2: {'R', 0x1F, 0xC0, 0x40} gives 0x1FC0. The request
    // must have at least three bytes.
    return (request[1] << 8) | request[2];
}

} // namespace torvak::test
