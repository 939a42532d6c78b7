#pragma once
// CDlgChEdit: the channel edit dialog (350). It shows every setting of one channel
// and steps through the channels with the channel field and its arrows. It keeps
// the shown channel in its controls and stores the whole channel (cleared, then
// every field written) when the user moves to another channel or presses OK; each
// store is one undo step. Cancel closes without storing the channel shown.

#include <QDialog>

#include <memory>

#include "radio/channel.h"

namespace Ui {
class DlgChEdit;
}

namespace torvak {

class CProgramApp;

class CDlgChEdit : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 350;

    CDlgChEdit(CProgramApp& app, int channel, QWidget* parent = nullptr);
    ~CDlgChEdit() override;

    int Channel() const { return m_channel; }
    int ChannelCount() const { return m_count; }

    /// Controls from channel Channel() of the image.
    void LoadChannel();
    /// Channel Channel() of the image from the controls (one undo step when bytes change).
    void StoreChannel();
    /// Enables the controls a channel with (or without) RX and TX frequencies can use.
    void UpdateEnables();

    // The user's actions, public so that tests can drive them directly.
    /// RX edit lost the focus: band clamp, grid rounding, TX follows, new-channel defaults.
    void RxLeft();
    /// TX edit lost the focus: band clamp and grid rounding.
    void TxLeft();
    /// Channel field lost the focus: store and move to the typed channel.
    void ChannelFieldLeft();
    /// An arrow: store, then the next (+1) or previous (-1) channel with wrap-around.
    void StepChannel(int direction);

    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillLists();
    /// The frequency text clamped to the band and rounded to the channel grid.
    std::string NormalisedFrequency(const QString& text) const;
    void GuardedListChanged(int which);
    void MoveTo(int channel);

    CProgramApp& m_app;
    std::unique_ptr<Ui::DlgChEdit> m_ui;
    int m_channel = 1;
    int m_count = 1;
    int m_modelIndex = 0;
    CChannel m_loaded; ///< the channel as loaded: tones outside the lists are kept from it
    bool m_closing = false;
};

} // namespace torvak
