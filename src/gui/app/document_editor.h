#pragma once
// CDocumentEditor: the one way the windowed program changes the document. An edit
// runs a core call on a copy of the radio image (or of the test-mode block), keeps
// the bytes it changed as one undo step, and tells every open view once through
// DocumentChanged. Undo and redo put those bytes back and tell the views the same
// way, so a view never refreshes its neighbours by hand.

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <functional>
#include <string>

#include "radio/image.h"
#include "util/file_io.h"

namespace torvak {

class CProgramDoc;

class CDocumentEditor : public QObject {
    Q_OBJECT
public:
    /// A core call that changes the image; false (with `error` set) refuses the change.
    using ImageChange = std::function<bool(Image& image, std::string* error)>;
    /// The same for the test-mode block.
    using BlockChange = std::function<bool(TestModeBlock& block, std::string* error)>;

    explicit CDocumentEditor(QObject* parent = nullptr);

    /// The document edits go to (nullptr before the first New or Open). Clears the history,
    /// refreshes the limits and tells the views.
    void SetDocument(CProgramDoc* doc);
    CProgramDoc* Doc() const { return m_doc; }

    /// Runs `change` on a copy of the image. Accepted with changed bytes: the copy becomes the
    /// image as one undo step named `label`, and DocumentChanged is emitted. Accepted without a
    /// change: nothing is pushed. Refused: nothing changes and `error` holds the core's reason.
    /// Returns whether the change was accepted.
    bool Edit(const QString& label, const ImageChange& change, std::string* error = nullptr);
    /// Edit for the test-mode block.
    bool EditTestMode(const QString& label, const BlockChange& change,
                      std::string* error = nullptr);
    /// Records a change that was already made to the whole document (a read from the radio,
    /// a frequency-range change loading a factory image) as one undo step from `before`.
    void Replaced(const QString& label, const Image& before);
    /// The document changed outside the history (the stamp of a write, a save): refreshes the
    /// limits and tells the views.
    void NoteChanged();

    /// Empties the history (New, Open, model change).
    void ClearHistory() { m_stack.clear(); }
    QUndoStack& UndoStack() { return m_stack; }

    /// Writes `bytes` at `offset` of the image (undo and redo), then NoteChanged.
    void PutImageBytes(int offset, const Bytes& bytes);
    /// Puts the test-mode block (undo and redo), then NoteChanged.
    void PutTestMode(const TestModeBlock& block);

signals:
    /// The image, the test-mode block or the document as a whole changed.
    void DocumentChanged();

private:
    CProgramDoc* m_doc = nullptr;
    QUndoStack m_stack;
};

} // namespace torvak
