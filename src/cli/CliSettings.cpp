/*
 * Loads the shared settings into the port settings and the current model line; CurrentFamily
 * derives its answer from that line, so loading has to come first.
 */
#include "cli/CliSettings.h"

#include "calctext/ModelLine.h"
#include "link/PortSettings.h"
#include "platform/AppSettings.h"
#include "platform/Profile.h"

void LoadProgramSettings()
{
    // One read of the file serves both.
    CProfile profile(CProfile::DefaultPath());
    profile.Load();
    CAppSettings settings;
    settings.Read(profile);
    CPortSettings& port = CPortSettings::Application();
    port.Load(profile);
    // Applied after Load, on port settings already filled.
    port.SetCommOption(settings.FormatCommOption());
    SetCurrentModelLine(ModelLineFromCode(settings.modelLine));
}

ItemFamily CurrentFamily()
{
    return FamilyOfLine(GetCurrentModelLine());
}
