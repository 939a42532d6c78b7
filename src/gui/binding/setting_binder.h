#pragma once
// CSettingBinder: binds the settings table of the core to a Designer form. It
// finds the control of each setting by its "ctrlId", loads every control from
// the image at Refresh(), and writes a user's change through the core's setting
// setters as one undo step named after the control's caption. Guarded values ask
// the password gate first; a refused value shows the core's reason and the
// control shows the stored value again. A dialog that writes only on OK keeps
// its changes in a working copy of the image until Apply().

#include <QObject>
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "app/document_editor.h"
#include "radio/image.h"
#include "settings/setting_info.h"

class QWidget;

namespace torvak {

class CProgramApp;
class CSettingControl;
class XmlDocument;

class CSettingBinder : public QObject {
    Q_OBJECT
public:
    enum class WriteMode {
        AtOnce,  ///< every change is written to the document at once (the views)
        OnApply, ///< changes stay in a working copy until Apply() (the stun dialog)
    };

    /// Binds the settings of `dialogId` for the run's model to the controls of `form`. Settings
    /// of kinds the binder does not show (broadcast presets) and settings whose control the form
    /// lacks are left to the form's owner.
    CSettingBinder(QWidget* form, int dialogId, CProgramApp& app,
                   WriteMode mode = WriteMode::AtOnce);
    ~CSettingBinder() override;

    /// Repairs channel references that point at channels no longer offered, then loads every
    /// control and its enabled state.
    void Refresh();
    /// OnApply: writes every bound setting of the working copy as one undo step. False when
    /// nothing could be written.
    bool Apply(const QString& label);

    /// The image the controls show: the document's, or the working copy in OnApply mode.
    const Image& CurrentImage() const;
    XmlDocument& Language();
    int ModelIndex() const { return m_modelIndex; }

    /// Runs `change` as one edit named after the setting's caption. A refusal reloads the
    /// controls and shows the core's reason. Returns whether the change was accepted.
    bool Write(const SettingInfo& info, const CDocumentEditor::ImageChange& change);
    /// True when the frequency password level is open (asks for it as needed).
    bool RequireFrequencyPassword();
    /// The caption the user sees for a setting: its label, check box text or the text of the
    /// control named by SetCaptionControl.
    QString Caption(const SettingInfo& info) const;
    /// Takes the caption of `controlId` from the control `captionId` (an edit beside a check
    /// box); that caption is also the edit's accessible name.
    void SetCaptionControl(int controlId, int captionId);

    /// The ids of the controls bound to a setting.
    std::vector<int> BoundControlIds() const;
    /// The adapter of a setting by name, or nullptr.
    CSettingControl* AdapterOf(const std::string& name) const;
    /// Refills a channel list that is about to open and repairs a stale reference.
    void RefreshChannelList(CSettingControl& control);

private:
    /// The input control of a setting (a label may carry the same id for its caption).
    QWidget* FindInputControl(int controlId) const;
    QWidget* CaptionWidget(const SettingInfo& info) const;
    bool FixChannelReferences();
    void ApplyEnabledStates();

    CProgramApp& m_app;
    QWidget* m_form;
    int m_dialogId;
    int m_modelIndex;
    WriteMode m_mode;
    Image m_pending{};
    std::vector<std::unique_ptr<CSettingControl>> m_controls;
    std::vector<std::pair<int, int>> m_captionControls;
};

} // namespace torvak
