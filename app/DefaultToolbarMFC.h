#pragma once

#include "platform/ui/ToolBar.h"

#include <QFont>

#include <array>
#include <cstdint>

class QComboBox;
class QPushButton;

// The main toolbar at the top of the main frame: the cursor modes (arrow,
// insert, eraser), eight user buttons whose icons and actions the user
// chooses, the zoom, voice and page boxes, and a few command buttons. Its
// controls are disabled while no score window exists and while the score plays
// or records; the zoom box alone stays usable during playback.
class DefaultToolbarMFC : public ui::ToolBar {
    Q_OBJECT
public:
    explicit DefaultToolbarMFC(QWidget* parent = nullptr);

    // Builds the bar from toolbar resource 128 with its boxes and user
    // buttons; 0, or -1 when a part cannot be made (the bar is then unusable).
    int Create();

    void EnableControls();
    void DisableControls();
    void DisableForNoDocument();
    bool ControlsDisabled() const { return m_controlsDisabled; }

    // Select the box entries stored in the current score window.
    void SyncZoomCombo();
    void SyncVoiceCombo();
    // Fills the page list with the current document's pages and selects the
    // page the current score window shows.
    void SyncPageCombo();
    // Re-reads the eight action codes from the program preferences and their icons.
    void ReloadUserButtons();

    // The cursor mode as stored, read and written without the playback test
    // of the facade (DefaultToolbar).
    int32_t CursorMode() const { return m_cursorMode; }
    void SetCursorModeDirect(int32_t mode) { m_cursorMode = mode; }
    int16_t VoiceFilter() const { return m_voiceFilter; }
    int16_t UserButtonCode(int index) const { return m_userButtonCodes[size_t(index)]; }

    QComboBox* ZoomCombo() const { return m_zoomCombo; }
    QComboBox* VoiceCombo() const { return m_voiceCombo; }
    QComboBox* PageCombo() const { return m_pageCombo; }
    QPushButton* UserButton(int index) const { return m_userButtons[size_t(index)]; }

    void UpdateCommandUi(ui::CommandRouter& router) override;

private:
    void OnZoomSelected(int index);
    void OnVoiceSelected(int index);
    void OnPageSelected(int index);
    void SetControlsEnabled(bool enabled, bool zoomToo);
    QComboBox* MakeCombo(int position, int width, const char* tip);

    QComboBox* m_zoomCombo = nullptr;
    QComboBox* m_voiceCombo = nullptr;
    QComboBox* m_pageCombo = nullptr;
    std::array<QPushButton*, 8> m_userButtons{};
    int32_t m_cursorMode = 1;
    int16_t m_voiceFilter = 0;
    bool m_controlsDisabled = false;
    std::array<int16_t, 8> m_userButtonCodes{};
    QFont m_font;
};
