// Any bytes as an archive given on the command line: its project information gives a project
// only below the default project location and a rapport command only of the safe form.
#include "presentation/engine/RevoraraduzoArchiveInfo.h"

#include "platform/core/fuzz/FuzzSupport.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024)
        return 0;
    std::filesystem::path const file = fuzz::WriteFile("input.mzq", data, size);
    RevoraraduzoArchiveInfos infos;
    if (!ReadRevoraraduzoArchiveInfos(CString(file.c_str()), infos))
        FUZZ_CHECK(infos.empty());
    CString const location(L"/srv/presentations/");
    RevoraraduzoArchiveProject const project = JudgeRevoraraduzoArchiveProject(infos, location);
    FUZZ_CHECK(project.named == (infos.count(L"PresentationPath") == 1));
    if (project.taken) {
        FUZZ_CHECK(project.basePath.Left(location.GetLength()) == location);
        FUZZ_CHECK(project.basePath.Find(L"/../") < 0);
    }
    RevoraraduzoArchiveRapport const rapport = JudgeRevoraraduzoArchiveRapport(infos);
    if (rapport.valid) {
        // Only the pairs' own brackets, "=" and ",": as many "=" as pairs, one comma fewer.
        int equals = 0, commas = 0, opens = 0;
        for (int i = 0; i < rapport.command.GetLength(); ++i) {
            equals += rapport.command[i] == L'=';
            commas += rapport.command[i] == L',';
            opens += rapport.command[i] == L'[';
        }
        FUZZ_CHECK(equals == opens);
        FUZZ_CHECK(commas == (opens > 0 ? opens - 1 : 0));
        FUZZ_CHECK(rapport.command.Left(rapport.name.GetLength()) == rapport.name);
    }
    return 0;
}
