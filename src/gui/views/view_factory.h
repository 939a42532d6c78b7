#pragma once
// Creates the editor view of one kind of the template list. Kinds whose view does
// not exist in this build give nullptr, which the main window reports as a failed
// command.

#include "app/view_kind.h"

namespace torvak {

class CEditorView;
class CProgramApp;

CEditorView* CreateEditorView(ViewKind kind, CProgramApp& app);

} // namespace torvak
