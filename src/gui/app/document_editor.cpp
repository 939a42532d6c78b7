/*
 * Turns each accepted change into an undo step that holds only what changed. Image edits are
 * diffed into runs of differing bytes, while test-mode edits keep the whole block before and
 * after. The commands write back through PutImageBytes or PutTestMode, and each path ends in
 * NoteChanged, which refreshes the limits and emits DocumentChanged. QUndoStack::push runs a
 * command's redo at once, so an edit reaches the document only through that push.
 */
#include "app/document_editor.h"

#include <QUndoCommand>

#include <algorithm>
#include <vector>

#include "radio/program_doc.h"
#include "settings/document_limits.h"

namespace torvak {

namespace {

/// One run of changed image bytes.
struct ByteRun {
    int offset = 0;
    Bytes before;
    Bytes after;
};

/// The runs of bytes in which two images differ.
std::vector<ByteRun> DifferingRuns(const Image& before, const Image& after) {
    std::vector<ByteRun> runs;
    // Indexes `after` by the size of `before`, so callers must pass two images of equal length.
    const int size = static_cast<int>(before.size());
    for (int i = 0; i < size;) {
        if (before[static_cast<std::size_t>(i)] == after[static_cast<std::size_t>(i)]) {
            ++i;
            continue;
        }
        // Example: before 00 11 22 33 and after 00 AA BB 33 give one run at offset 1, with before
        // 11 22 and after AA BB.
        int end = i;
        while (end < size &&
               before[static_cast<std::size_t>(end)] != after[static_cast<std::size_t>(end)]) {
            ++end;
        }
        ByteRun run;
        run.offset = i;
        run.before.assign(before.begin() + i, before.begin() + end);
        run.after.assign(after.begin() + i, after.begin() + end);
        runs.push_back(std::move(run));
        // Resumes at the first equal byte, so two runs are always separated by at least one
        // unchanged byte.
        i = end;
    }
    return runs;
}

/// An image edit: the changed bytes before and after.
class CImageEditCommand : public QUndoCommand {
public:
    CImageEditCommand(CDocumentEditor& editor, const QString& label, std::vector<ByteRun> runs)
        : QUndoCommand(label), m_editor(editor), m_runs(std::move(runs)) {}

    void redo() override {
        for (const ByteRun& run : m_runs) {
            m_editor.PutImageBytes(run.offset, run.after);
        }
        // Emits one notification after all the runs, not one per run.
        m_editor.NoteChanged();
    }
    void undo() override {
        for (const ByteRun& run : m_runs) {
            m_editor.PutImageBytes(run.offset, run.before);
        }
        m_editor.NoteChanged();
    }

private:
    CDocumentEditor& m_editor;
    std::vector<ByteRun> m_runs;
};

/// A test-mode block edit: the whole block before and after (52 bytes).
class CTestModeEditCommand : public QUndoCommand {
public:
    CTestModeEditCommand(CDocumentEditor& editor, const QString& label, const TestModeBlock& before,
                         const TestModeBlock& after)
        : QUndoCommand(label), m_editor(editor), m_before(before), m_after(after) {}

    void redo() override { m_editor.PutTestMode(m_after); }
    void undo() override { m_editor.PutTestMode(m_before); }

private:
    CDocumentEditor& m_editor;
    TestModeBlock m_before;
    TestModeBlock m_after;
};

} // namespace

CDocumentEditor::CDocumentEditor(QObject* parent) : QObject(parent) {}

void CDocumentEditor::SetDocument(CProgramDoc* doc) {
    m_doc = doc;
    // Old commands hold offsets into the previous document's image, so the history is dropped with
    // it.
    m_stack.clear();
    NoteChanged();
}

bool CDocumentEditor::Edit(const QString& label, const ImageChange& change, std::string* error) {
    if (m_doc == nullptr) {
        return false;
    }
    // The change works on a copy, so a refusal leaves the document untouched.
    Image copy = m_doc->RadioImage();
    std::string reason;
    if (!change(copy, &reason)) {
        if (error != nullptr) {
            *error = reason;
        }
        return false;
    }
    // Diffs against the still unchanged image, and the push's redo then writes the new bytes. With
    // no runs, nothing is pushed and DocumentChanged is not emitted.
    std::vector<ByteRun> runs = DifferingRuns(m_doc->RadioImage(), copy);
    if (!runs.empty()) {
        m_stack.push(new CImageEditCommand(*this, label, std::move(runs)));
    }
    return true;
}

bool CDocumentEditor::EditTestMode(const QString& label, const BlockChange& change,
                                   std::string* error) {
    if (m_doc == nullptr) {
        return false;
    }
    TestModeBlock copy = m_doc->TestMode();
    std::string reason;
    if (!change(copy, &reason)) {
        if (error != nullptr) {
            *error = reason;
        }
        return false;
    }
    // An unchanged block pushes nothing, as in Edit.
    if (!(copy == m_doc->TestMode())) {
        m_stack.push(new CTestModeEditCommand(*this, label, m_doc->TestMode(), copy));
    }
    return true;
}

void CDocumentEditor::Replaced(const QString& label, const Image& before) {
    if (m_doc == nullptr) {
        return;
    }
    std::vector<ByteRun> runs = DifferingRuns(before, m_doc->RadioImage());
    // Pushes no undo step, but unlike Edit with no change, the views are still told.
    if (runs.empty()) {
        NoteChanged();
        return;
    }
    // The image already holds the new bytes: pushing runs redo once, which writes them again.
    m_stack.push(new CImageEditCommand(*this, label, std::move(runs)));
}

void CDocumentEditor::NoteChanged() {
    if (m_doc != nullptr) {
        RefreshLimits(*m_doc);
    }
    emit DocumentChanged();
}

void CDocumentEditor::PutImageBytes(int offset, const Bytes& bytes) {
    // Rejects a negative offset or a run past the image end. The sum is done in size_t, so a large
    // run cannot overflow int.
    if (m_doc == nullptr || offset < 0 ||
        static_cast<std::size_t>(offset) + bytes.size() > m_doc->RadioImage().size()) {
        return;
    }
    std::copy(bytes.begin(), bytes.end(), m_doc->RadioImage().begin() + offset);
}

void CDocumentEditor::PutTestMode(const TestModeBlock& block) {
    if (m_doc == nullptr) {
        return;
    }
    // Overwrites the block in the document itself, so every view reads the new one after the
    // notification.
    m_doc->TestMode() = block;
    NoteChanged();
}

} // namespace torvak
