#include "cli/CliSettings.h"

#include "calctext/ModelLine.h"
#include "link/PortSettings.h"
#include "platform/AppSettings.h"
#include "platform/Profile.h"

void LoadProgramSettings()
{
    std::string path = CProfile::DefaultPath();
    CAppSettings settings;
    settings.Load(path);
    CProfile profile(path);
    profile.Load();
    CPortSettings& port = CPortSettings::Application();
    port.Load(profile);
    port.SetCommOption(settings.FormatCommOption());
    SetCurrentModelLine(ModelLineFromCode(settings.modelLine));
}

ItemFamily CurrentFamily()
{
    return FamilyOfLine(GetCurrentModelLine());
}
