#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <thread>
#include <utility>

#include "platform/file_name_key.h"
#include "platform/file_system.h"
#include "tests/support/manager_fixture.h"
#include "tests/support/temp_folder.h"
#include "toolkit/core/ascii.h"
#include "toolkit/core/file_system.h"
#include "toolkit/core/limits.h"
#include "toolkit/core/path.h"
#include "toolkit/geometry/binding/binding_table.h"
#include "toolkit/io/import/processors/shader_dependency.h"
#include "toolkit/io/import/processors/xref_copy.h"
#include "toolkit/io/import/registration.h"
#include "toolkit/object/message/message_emitter.h"
#include "toolkit/scene/document/document_info.h"
#include "toolkit/scene/document/library.h"

namespace zntkit {
namespace {

using testing::ElementsAre;

class ProcessorTest : public ManagerTest {
protected:
    ProcessorTest() : ManagerTest(RegisterImportClasses) {
        library->GetDocumentInfo()->DocumentUrl.Set(folder.Path("in/model/a.fbx"));
        copier->OutputDirectory.Set(folder.Path("out"));
        shaders->RootProcessPath.Set(folder.Path("out/shaders"));
    }

    KFbxProcessorXRefCopy* copier = Make<KFbxProcessorXRefCopy>();
    KFbxProcessorShaderDependency* shaders = Make<KFbxProcessorShaderDependency>();
    KFbxLibrary* library = Make<KFbxLibrary>();
    KFbxBindingTable* table = KFbxBindingTable::CreateInScene(library, "table");
    const TypedProperty<KString> urls = table->DescAbsoluteURL;
    test::TempFolder folder;
};

TEST_F(ProcessorTest, ReferencedFilesAreCopiedIntoTheOutputFolderOnly) {
    folder.Write("in/model/maps/near.png", "near");
    folder.Write("in/above.png", "above");
    const std::string distant = folder.Write("elsewhere/far.png", "far");
    KFbxSetFileTime(distant, 1'000'000);
    const KString before = "maps/near.png|gone.png|../above.png|" + distant;
    urls.Set(before);
    std::vector<KString> missing;
    copier->SetMissingFileHandler(
        [&](const KString& url, const KFbxPropertyHandle&) { missing.push_back(url); });
    copier->TrackUpdatedProperties.Set(true);

    ASSERT_TRUE(copier->BeginProcess());
    ASSERT_TRUE(copier->ProcessCollection(*library));
    EXPECT_EQ(urls.Get(), "maps\\near.png|gone.png|above.png|far.png");
    EXPECT_EQ(folder.Read("out/maps/near.png") + folder.Read("out/above.png") + folder.Read("out/far.png"),
              "nearabovefar");
    EXPECT_FALSE(folder.Has("above.png"));
    EXPECT_EQ(KFbxGetFileTime(folder.Path("out/far.png")), 1'000'000);
    EXPECT_THAT(missing, ElementsAre("gone.png"));
    EXPECT_EQ(copier->GetUpdatedProperties().at(table).at(0).previous_value, before);
}

// Without force, a copy that the copier wrote is served again while it and its source keep their size and
// time, even where the source was rewritten under them; force asks for the bytes, and so does a file of the
// same size and time that the copier didn't write.
TEST_F(ProcessorTest, EarlierCopyServesUntilForceAsksForAFreshOne) {
    struct Case {
        const char* what;
        bool copied;  // whether the copier wrote out/a.png, rather than found it there
        bool force;
        std::string name;
    };
    const Case cases[] = {
        {"own copy", true, false, "a.png"},
        {"own copy, forced", true, true, "a1.png"},
        {"foreign file", false, false, "a1.png"},
        {"foreign file, forced", false, true, "a1.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const test::TempFolder scratch;
        library->GetDocumentInfo()->DocumentUrl.Set(scratch.Path("in/model/a.fbx"));
        copier->OutputDirectory.Set(scratch.Path("out"));
        const auto run = [&] {
            urls.Set("a.png");
            EXPECT_TRUE(copier->BeginProcess());
            copier->ProcessObject(*table);
            return std::string(urls.Get().View());
        };
        KFbxSetFileTime(scratch.Write("in/model/a.png", "old"), 1'000'000);
        if (c.copied) {
            EXPECT_EQ(run(), "a.png");
        } else {
            KFbxSetFileTime(scratch.Write("out/a.png", "old"), 1'000'000);
        }
        // Rewritten within the second that its time shows.
        KFbxSetFileTime(scratch.Write("in/model/a.png", "new"), 1'000'000);
        copier->ForceCopy.Set(c.force);
        EXPECT_EQ(run(), c.name);
        EXPECT_EQ(scratch.Read("out/" + c.name), c.name == "a.png" ? "old" : "new");
        EXPECT_EQ(scratch.Read("out/a.png"), "old");
        urls.Set(scratch.Path("out/a.png"));
        copier->ProcessObject(*table);
        EXPECT_EQ(urls.Get(), "a.png");
        EXPECT_EQ(scratch.Read("out/a.png"), "old");
    }
}

// Rewrites a file in place under its size and time. The system tells such an edit only by the time at which
// the file's status last changed, which moves with the ticks of its clock, so the edit is made again until it
// shows there.
void EditUnderSizeAndTime(const std::string& path) {
    const std::int64_t time = KFbxGetFileTime(path);
    const std::optional<platform::FileIdentity> before = platform::GetIdentity(path);
    do {
        platform::File file = platform::OpenFile(path, "r+b");
        ASSERT_TRUE(file);
        std::string bytes(platform::GetSize(file.get()).value_or(0), 'z');
        std::fwrite(bytes.data(), 1, bytes.size(), file.get());
        ASSERT_TRUE(platform::CloseChecked(std::move(file)));
        KFbxSetFileTime(path, time);
    } while (platform::GetIdentity(path) == before);
}

// Namesakes of one size and one time, as textures of one size exported in one second are. Without force too,
// each reference reads its own source's bytes, whether the sources come in runs of their own, in objects of
// their own within a run, to another copier over the same folder, after a copy was edited under its size
// and time, or after another copier wrote its namesake's copy where the first copier's had been; and so it
// does when the copy that a source was handed, or found, is removed, edited or replaced by a link between
// two objects of a run.
TEST_F(ProcessorTest, SizeAndTimeNeverHandASourceItsNamesakesCopy) {
    // Each step a run, a letter for each source that an object refers to and the objects apart by commas; a
    // run that starts with "+" is a new copier's and one that starts with "=" the first copier's again, "~"
    // edits every file in the output folder under its size and time, and ">" moves the output folder aside.
    // Within a run, before an object, "-" removes out/tex.png, "~" edits it under its size and time, and "@"
    // puts there a link to a user's file that holds b's bytes.
    struct Case {
        const char* what;
        std::vector<std::string_view> steps;
    };
    const Case cases[] = {
        {"b, then a", {"b", "a"}},
        {"b, then a and b in objects of their own", {"b", "a,b"}},
        {"b, then a by a new copier", {"b", "+a"}},
        {"a, its copy edited, then b", {"a", "~", "b"}},
        {"a, the folder moved aside, b by a new copier, then a by the first", {"a", ">", "+b", "=a"}},
        {"a, then b and a, a's copy removed between them", {"a", "b,-a"}},
        {"a, then b and a, a's copy edited between them", {"a", "b,~a"}},
        {"a, then b and a, a's copy replaced by a link between them", {"a", "b,@a"}},
        {"a, then a twice, its copy removed between", {"a", "a,-a"}},
        {"a, then a twice, its copy edited between", {"a", "a,~a"}},
        {"a, then a twice, its copy replaced by a link between", {"a", "a,@a"}},
        {"a twice, its new copy edited between", {"a,~a"}},
    };
    for (const bool force : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (force ? ", forced" : ""));
            const test::TempFolder scratch;
            const std::string out = scratch.Path("out");
            const std::string copy = scratch.Path("out/tex.png");
            const auto source = [](char letter) { return std::string("in/") + letter + "/tex.png"; };
            for (const char letter : {'a', 'b'})
                KFbxSetFileTime(scratch.Write(source(letter), std::string(4, letter)), 1'000'000);
            const std::string user = scratch.Write("user/tex.png", "bbbb");
            KFbxSetFileTime(user, 1'000'000);
            const auto change = [&](char mark) {
                if (mark == '~') return EditUnderSizeAndTime(copy);
                platform::RemoveFile(copy);
                std::error_code unsupported;
                if (mark == '@') std::filesystem::create_symlink(user, copy, unsupported);
            };
            KFbxProcessorXRefCopy* processor = copier;
            for (std::string_view step : c.steps) {
                if (step == "~") {
                    for (const platform::FolderEntry& entry :
                         platform::ListFolder(out).value_or(std::vector<platform::FolderEntry>{}))
                        EditUnderSizeAndTime(out + "/" + entry.name);
                    continue;
                }
                if (step == ">") {
                    platform::Rename(out, scratch.Path("aside"));
                    continue;
                }
                if (step.starts_with('+')) {
                    processor = Make<KFbxProcessorXRefCopy>();
                    step.remove_prefix(1);
                } else if (step.starts_with('=')) {
                    processor = copier;
                    step.remove_prefix(1);
                }
                processor->OutputDirectory.Set(out);
                processor->ForceCopy.Set(force);
                ASSERT_TRUE(processor->BeginProcess());
                for (std::string_view letters; !(letters = ascii::TakeToken(step, ",")).empty();) {
                    for (; letters.find_first_of("-~@") == 0; letters.remove_prefix(1))
                        change(letters.front());
                    KFbxBindingTable* object = KFbxBindingTable::CreateInScene(library, "");
                    KString joined;
                    for (const char letter : letters)
                        joined += (joined.IsEmpty() ? "" : "|") + scratch.Path(source(letter));
                    object->DescAbsoluteURL.Set(joined);
                    processor->ProcessObject(*object);
                    const KString value = object->DescAbsoluteURL.Get();
                    std::string_view names = value;
                    for (const char letter : letters) {
                        const std::string name(ascii::TakeToken(names, "|"));
                        EXPECT_EQ(scratch.Read("out/" + name), scratch.Read(source(letter)))
                            << letter << " at " << name;
                    }
                }
            }
            EXPECT_EQ(scratch.Read("user/tex.png"), "bbbb");
        }
    }
}

// What is put at a new copy's name once the name is chosen and before the copy is written, a link to a
// user's file above all, stays as it is, and the copy takes the next number; a file there that holds the
// source's bytes is taken for its copy.
TEST_F(ProcessorTest, WhatIsPutAtANewCopysNameBeforeTheWriteStaysAsItIs) {
    struct Case {
        const char* what;
        char put;  // "l" a link to the user's file, "u" the user's bytes, "s" the source's
        std::string name;
    };
    const Case cases[] = {
        {"a link to a user's file", 'l', "tex1.png"},
        {"a user's file", 'u', "tex1.png"},
        {"a file of the source's bytes", 's', "tex.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const test::TempFolder scratch;
        const std::string source = scratch.Write("in/a/tex.png", "aaaa");
        const std::string user = scratch.Write("user/tex.png", "user");
        bool asked = false;
        bool put = false;
        copier->SetNewCopyHandler([&](const KString& destination) {
            if (std::exchange(asked, true)) return;
            std::error_code unsupported;
            if (c.put == 'l')
                std::filesystem::create_symlink(user, platform::NativePath(destination), unsupported);
            put = c.put == 'l' ? !unsupported
                               : platform::WriteWholeFile(destination, c.put == 'u' ? "user" : "aaaa");
        });
        copier->OutputDirectory.Set(scratch.Path("out"));
        urls.Set(source);
        ASSERT_TRUE(copier->BeginProcess());
        copier->ProcessObject(*table);
        copier->SetNewCopyHandler(nullptr);
        if (!put) continue;  // the system makes no links here

        EXPECT_EQ(urls.Get(), c.name);
        EXPECT_EQ(scratch.Read("out/" + c.name), "aaaa");
        EXPECT_EQ(scratch.Read("user/tex.png"), "user");
        EXPECT_EQ(scratch.Read("out/tex.png"), c.put == 's' ? "aaaa" : "user");
        EXPECT_EQ(platform::GetStatus(scratch.Path("out/tex.png"), platform::Links::kDoNotFollow)->kind,
                  c.put == 'l' ? platform::FileKind::kLink : platform::FileKind::kRegular);
    }
}

// Without the source's times on the copies, a copy's own time tells nothing of its source: a source rewritten
// under its size in the second that its copy was written in gets a fresh copy.
TEST_F(ProcessorTest, WithoutCopiedTimesASourceChangedSinceItsCopyGetsAFreshOne) {
    copier->CopyFileTimes.Set(false);
    copier->ForceCopy.Set(false);
    KFbxSetFileTime(folder.Write("in/model/a.png", "old"), 1'000'000);
    const auto run = [&] {
        urls.Set("a.png");
        EXPECT_TRUE(copier->BeginProcess());
        copier->ProcessObject(*table);
        return folder.Read("out/" + std::string(urls.Get().View()));
    };
    EXPECT_EQ(run(), "old");
    KFbxSetFileTime(folder.Write("in/model/a.png", "new"), KFbxGetFileTime(folder.Path("out/a.png")));
    EXPECT_EQ(run(), "new");
    EXPECT_EQ(folder.Read("out/a.png"), "old");
}

// A run over a scene whose files haven't changed finds the copies that the run before it made, with or
// without force and whatever their times; a file that has changed gets a copy of its own beside the earlier
// one.
TEST_F(ProcessorTest, RunsOfAnUnchangedSceneKeepTheirCopies) {
    for (const bool force : {true, false}) {
        SCOPED_TRACE(force ? "forced" : "not forced");
        const test::TempFolder scratch;
        library->GetDocumentInfo()->DocumentUrl.Set(scratch.Path("in/a.fbx"));
        copier->OutputDirectory.Set(scratch.Path("out"));
        copier->ForceCopy.Set(force);
        const std::string source = scratch.Write("in/maps/a.png", "same");
        const auto run = [&] {
            urls.Set("maps/a.png");
            EXPECT_TRUE(copier->BeginProcess());
            copier->ProcessObject(*table);
            return std::string(urls.Get().View());
        };
        EXPECT_EQ(run(), "maps\\a.png");
        KFbxSetFileTime(scratch.Path("out/maps/a.png"), 1'000'000);
        EXPECT_EQ(run(), "maps\\a.png");
        EXPECT_EQ(run(), "maps\\a.png");
        EXPECT_FALSE(scratch.Has("out/maps/a1.png"));

        scratch.Write("in/maps/a.png", "news");
        EXPECT_EQ(run(), "maps\\a1.png");
        EXPECT_EQ(scratch.Read("out/maps/a.png") + scratch.Read("out/maps/a1.png"), "samenews");
    }
}

// A file that lies in the output folder keeps its bytes and its name, and a namesake from elsewhere takes a
// number, whatever the order in which they come: in one property or in members of a library of their own.
TEST_F(ProcessorTest, FileInTheOutputFolderIsNeverReplacedByANamesake) {
    struct Case {
        const char* what;
        std::vector<std::string> references;
        bool force;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"namesake first", {"elsewhere/a/tex.png", "out/tex.png"}, true, {"tex1.png", "tex.png"}},
        {"namesake last", {"out/tex.png", "elsewhere/a/tex.png"}, true, {"tex.png", "tex1.png"}},
        {"namesakes on both sides",
         {"elsewhere/a/tex.png", "out/tex.png", "elsewhere/b/tex.png"},
         true,
         {"tex1.png", "tex.png", "tex2.png"}},
        {"namesake of the same size and time",
         {"elsewhere/a/tex.png", "out/tex.png"},
         false,
         {"tex1.png", "tex.png"}},
        {"file that nothing refers to", {"elsewhere/a/tex.png"}, true, {"tex1.png"}},
    };
    for (const bool one_property : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (one_property ? " in one property" : " in several objects"));
            const test::TempFolder scratch;
            for (const auto& [name, content] : {std::pair{"out/tex.png", "mine"},
                                                {"elsewhere/a/tex.png", "aaaa"},
                                                {"elsewhere/b/tex.png", "bbbb"}}) {
                KFbxSetFileTime(scratch.Write(name, content), 1'000'000);
            }
            auto* members = Make<KFbxLibrary>();
            std::vector<TypedProperty<KString>> properties;
            KString joined;
            for (const std::string& reference : c.references) {
                if (!one_property || properties.empty())
                    properties.push_back(KFbxBindingTable::CreateInScene(members, "")->DescAbsoluteURL);
                if (!joined.IsEmpty() && one_property) joined += "|";
                joined += scratch.Path(reference);
                properties.back().Set(joined);
                if (!one_property) joined = "";
            }
            copier->OutputDirectory.Set(scratch.Path("out"));
            copier->ForceCopy.Set(c.force);
            ASSERT_TRUE(copier->BeginProcess());
            ASSERT_TRUE(copier->ProcessCollection(*members));

            std::vector<std::string> names;
            for (const TypedProperty<KString>& property : properties) {
                const KString value = property.Get();
                std::string_view rest = value;
                for (std::string_view url; !(url = ascii::TakeToken(rest, "|")).empty();)
                    names.emplace_back(url);
            }
            EXPECT_EQ(names, c.names);
            for (std::size_t i = 0; i < c.names.size(); ++i)
                EXPECT_EQ(scratch.Read("out/" + c.names[i]), scratch.Read(c.references[i])) << c.names[i];
            EXPECT_EQ(scratch.Read("out/tex.png"), "mine");
        }
    }
}

TEST_F(ProcessorTest, FilesOfOneNameFromDifferentFoldersGetNamesOfTheirOwn) {
    const std::string first = folder.Write("in/one/tex.png", "one");
    const std::string second = folder.Write("elsewhere/tex.png", "two");
    folder.Write("in/model/Tex.png", "three");
    urls.Set(first + "|" + second + "|Tex.png|" + first);
    ASSERT_TRUE(copier->BeginProcess());
    copier->ProcessObject(*table);
    EXPECT_EQ(urls.Get(), "tex.png|tex1.png|Tex2.png|tex.png");
    EXPECT_EQ(folder.Read("out/tex.png") + folder.Read("out/tex1.png") + folder.Read("out/Tex2.png"),
              "onetwothree");
}

// Namesakes from five folders, each "tex.png" of its own bytes, copied in one run and then again in another
// order: a source that hasn't changed finds the copy that it had, and a new or changed one takes the lowest
// free number. So it is when all are of one size and time too, as textures exported in one second are, and
// when a namesake's name differs in ASCII case, which a system that tells case apart stores apart.
TEST_F(ProcessorTest, EachUnchangedSourceKeepsItsCopyWhateverTheOrderOfItsNamesakes) {
    struct Case {
        // A letter for each source, in the order of the references; a capital names the source "TEX.png".
        std::string first, second;
        std::string changed;  // the sources whose bytes change between the runs
        std::vector<std::string> names;
        std::size_t files;
    };
    const Case cases[] = {
        {"a", "ba", "", {"tex1.png", "tex.png"}, 2},
        {"ab", "ba", "", {"tex1.png", "tex.png"}, 2},
        {"abc", "cba", "", {"tex2.png", "tex1.png", "tex.png"}, 3},
        {"ab", "b", "", {"tex1.png"}, 2},
        {"abcde", "fabcde", "", {"tex5.png", "tex.png", "tex1.png", "tex2.png", "tex3.png", "tex4.png"}, 6},
        {"abcde", "edcbaf", "", {"tex4.png", "tex3.png", "tex2.png", "tex1.png", "tex.png", "tex5.png"}, 6},
        {"ab", "ba", "a", {"tex1.png", "tex2.png"}, 3},
        {"ab", "ba", "b", {"tex2.png", "tex.png"}, 3},
        {"Ca", "aC", "", {"tex1.png", "TEX.png"}, 2},
        {"aC", "Ca", "", {"TEX1.png", "tex.png"}, 2},
        {"CaB", "BaC", "", {"TEX2.png", "tex1.png", "TEX.png"}, 3},
    };
    for (const bool one_time : {false, true}) {
        for (const bool force : {true, false}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(c.first + " then " + c.second +
                             (c.changed.empty() ? "" : ", changed " + c.changed) + (force ? ", forced" : "") +
                             (one_time ? ", of one time" : ""));
                const test::TempFolder scratch;
                const auto source = [](char letter) {
                    const char folder = ascii::ToLower(letter);
                    return std::string("in/") + folder + (folder == letter ? "/tex.png" : "/TEX.png");
                };
                const auto write = [&](char letter, const std::string& content) {
                    KFbxSetFileTime(scratch.Write(source(letter), content),
                                    1'000'000 + (one_time ? 0 : ascii::ToLower(letter) - 'a'));
                };
                for (const char letter : c.first + c.second)
                    write(letter, std::string(4, ascii::ToLower(letter)));
                copier->OutputDirectory.Set(scratch.Path("out"));
                copier->ForceCopy.Set(force);
                const auto run = [&](const std::string& order) {
                    KString joined;
                    for (const char letter : order)
                        joined += (joined.IsEmpty() ? "" : "|") + scratch.Path(source(letter));
                    urls.Set(joined);
                    EXPECT_TRUE(copier->BeginProcess());
                    copier->ProcessObject(*table);
                };
                run(c.first);
                for (const char letter : c.changed)
                    write(letter, std::string(5, ascii::ToUpper(letter)));
                run(c.second);

                // Names compare as the system compares them.
                std::vector<std::string> keys, names;
                const KString value = urls.Get();
                std::string_view rest = value;
                for (std::string_view url; !(url = ascii::TakeToken(rest, "|")).empty();) {
                    names.emplace_back(url);
                    keys.push_back(platform::FileNameKey(url));
                }
                std::vector<std::string> expected_keys;
                for (const std::string& name : c.names)
                    expected_keys.push_back(platform::FileNameKey(name));
                EXPECT_EQ(keys, expected_keys);
                for (std::size_t i = 0; i < c.names.size() && i < names.size(); ++i)
                    EXPECT_EQ(scratch.Read("out/" + names[i]), scratch.Read(source(c.second[i]))) << names[i];
                EXPECT_EQ(platform::ListFolder(scratch.Path("out"))
                              .value_or(std::vector<platform::FolderEntry>{})
                              .size(),
                          c.files);
            }
        }
    }
}

// Sources from two folders whose names the file system may take for one: where it does, as on Windows, the
// second takes a number; where it doesn't, each keeps its name. Either way each reference reads its own
// source's bytes, from a file of its own, even when both are of one size and time, under a name that is no
// device's and that the system stores with its source's extension, the first source's name too.
TEST_F(ProcessorTest, NamesThatTheFileSystemTakesForOneGetCopiesOfTheirOwn) {
    std::vector<std::pair<const char*, const char*>> cases = {
        {"a/tex.png", "b/TEX.png"},                              // Windows folds case
        {"a/\xC3\xA9t\xC3\xA9.png", "b/\xC3\x89T\xC3\x89.png"},  // été, ÉTÉ
        {"a/tex.png", "b/tex.png."},                             // and stores this as tex.png
        {"a/tex.png", "b/tex.png .."},                           // and this
        {"a/LPT.png", "b/LPT.png"},                              // LPT1 is a printer port's name
        {"a/COM.png", "b/com.png"},                              // and COM1 a serial port's
    };
    // Windows holds no file of a device's name, but another system may hand one over.
    if (platform::LeadingSeparatorIsRoot()) {
        cases.insert(cases.end(),
                     {
                         {"a/LPT\xC2\xB9.png", "b/LPT\xC2\xB9.png"},  // LPT¹, a printer port's too
                         {"a/com1.png", "b/COM1.PNG"},
                         {"a/nul", "b/NUL"},
                     });
    }
    // The name under which the folder lists the file that the name leads to.
    const auto stored = [](const std::string& folder, std::string_view name) {
        for (const platform::FolderEntry& entry :
             platform::ListFolder(folder).value_or(std::vector<platform::FolderEntry>{})) {
            if (platform::FileNameKey(entry.name) == platform::FileNameKey(name)) return entry.name;
        }
        return std::string();
    };
    for (const bool force : {true, false}) {
        for (const auto& [first, second] : cases) {
            SCOPED_TRACE(std::string(first) + " and " + second + (force ? ", forced" : ""));
            const test::TempFolder scratch;
            const std::string sources[] = {scratch.Write(std::string("in/") + first, "aaaa"),
                                           scratch.Write(std::string("in/") + second, "bbbb")};
            for (const std::string& path : sources)
                KFbxSetFileTime(path, 1'000'000);
            copier->OutputDirectory.Set(scratch.Path("out"));
            copier->ForceCopy.Set(force);
            for (int run = 0; run < 2; ++run) {
                urls.Set(sources[0] + "|" + sources[1]);
                ASSERT_TRUE(copier->BeginProcess());
                copier->ProcessObject(*table);
                const KString value = urls.Get();
                std::string_view rest = value;
                for (const std::string& path : sources) {
                    const std::string name(ascii::TakeToken(rest, "|"));
                    EXPECT_TRUE(KFbxIsRelativePath(name)) << name;
                    EXPECT_TRUE(IsPlainFileName(name)) << name;
                    EXPECT_EQ(scratch.Read("out/" + name),
                              scratch.Read(path.substr(scratch.Path().size() + 1)))
                        << name;
                    EXPECT_EQ(KFbxExtractFileExtension(stored(scratch.Path("out"), name)),
                              KFbxExtractFileExtension(
                                  stored(std::string(KFbxExtractDirectory(path)), KFbxExtractFileName(path))))
                        << name;
                }
                EXPECT_EQ(platform::ListFolder(scratch.Path("out"))
                              .value_or(std::vector<platform::FolderEntry>{})
                              .size(),
                          2u);
            }
        }
    }
}

// No number before the extension makes a name plain whose stem is a device's, so such a name is numbered as
// any other, where a system holds it.
TEST_F(ProcessorTest, NameThatNoNumberMakesPlainIsNumberedAsAnyOther) {
    if (!platform::LeadingSeparatorIsRoot()) return;  // Windows holds no file of such a name.
    const std::string first = folder.Write("in/a/aux.diffuse.png", "aaaa");
    const std::string second = folder.Write("in/b/aux.diffuse.png", "bbbb");
    urls.Set(first + "|" + second);
    ASSERT_TRUE(copier->BeginProcess());
    copier->ProcessObject(*table);
    EXPECT_EQ(urls.Get(), "aux.diffuse.png|aux.diffuse1.png");
    EXPECT_EQ(folder.Read("out/aux.diffuse.png") + folder.Read("out/aux.diffuse1.png"), "aaaabbbb");
}

// Sources in folders whose names differ in the dots and spaces that end them, which the names' keys leave out
// but Windows keeps in part: each reference reads its own source's bytes, in either order and with or without
// force.
TEST_F(ProcessorTest, SourcesInFoldersThatTheSystemTellsApartReadTheirOwnBytes) {
    const std::pair<const char*, const char*> cases[] = {
        {"x", "x "},   // a folder keeps the space that ends it
        {"x", "x.."},  // and loses only one of its dots
    };
    for (const bool force : {true, false}) {
        for (const auto& [first, second] : cases) {
            SCOPED_TRACE(std::string("\"") + first + "\" and \"" + second + "\"" + (force ? ", forced" : ""));
            const test::TempFolder scratch;
            platform::MakeFolder(scratch.Path("in"));
            std::vector<std::string> sources;
            for (const auto& [folder, bytes] : {std::pair{first, "aaaa"}, {second, "bbbb"}}) {
                // Spelled with its separator, a folder is made under the name as it stands.
                const std::string path =
                    scratch.Path(std::string("in/") + folder) + platform::PathSeparator();
                platform::MakeFolder(path);
                ASSERT_TRUE(platform::WriteWholeFile(path + "tex.png", bytes));
                KFbxSetFileTime(path + "tex.png", 1'000'000);
                sources.push_back(path + "tex.png");
            }
            ASSERT_FALSE(platform::IsSameFile(sources[0], sources[1]));
            copier->OutputDirectory.Set(scratch.Path("out"));
            copier->ForceCopy.Set(force);
            for (const bool reversed : {false, true}) {
                const std::string& one = sources[reversed ? 1 : 0];
                const std::string& other = sources[reversed ? 0 : 1];
                urls.Set(one + "|" + other);
                ASSERT_TRUE(copier->BeginProcess());
                copier->ProcessObject(*table);
                const KString value = urls.Get();
                std::string_view rest = value;
                for (const std::string& source : {one, other}) {
                    const std::string name(ascii::TakeToken(rest, "|"));
                    EXPECT_EQ(scratch.Read("out/" + name), platform::ReadWholeFile(source).value_or(""))
                        << name;
                }
            }
        }
    }
}

// Every entry below a folder, by its path from there, with its kind and what it holds: a file's bytes, a
// link's target.
std::map<std::string, std::string> EntriesBelow(const std::string& folder) {
    std::map<std::string, std::string> entries;
    std::error_code failed;
    for (std::filesystem::recursive_directory_iterator entry(folder, failed), end; entry != end;
         entry.increment(failed)) {
        const std::string name = entry->path().lexically_relative(folder).generic_string();
        if (entry->is_symlink()) {
            entries[name] = "link to " + std::filesystem::read_symlink(entry->path()).generic_string();
        } else if (entry->is_directory()) {
            entries[name] = "folder";
        } else {
            entries[name] = "file of " + platform::ReadWholeFile(entry->path().string()).value_or("?");
        }
    }
    EXPECT_FALSE(failed) << folder;
    return entries;
}

// Random sequences of runs over namesakes of one size and a few times, some of a name in another ASCII case,
// referred to by absolute paths or, in half the sequences, by relative ones in folders of one name in several
// ASCII cases, which the copies keep: the order changes, the references are split among objects, sources are
// edited or touched, copies removed, edited, made read-only or replaced by links to a user's file or a
// source, strangers' files put among them and the output folder moved aside, between runs and between the
// objects of a run, with and without ForceCopy and CopyFileTimes, by one copier or, now and then, a new one.
// Size and time tell every change of a source, and with the time of the last change of status every change of
// a file that a copier wrote, as the copier takes them to. After each object each of its references reads its
// own source's bytes, under a plain name of its source's extension, and every entry below the scratch folder
// is as it was before, but for new files and folders of the output folder; a run again over what a run
// without changes between its objects left adds none.
TEST_F(ProcessorTest, RandomRunsGiveEachReferenceItsOwnSourcesBytes) {
    // Fewer on Windows, where each look at a file costs several times as much.
    const int sequences = platform::LeadingSeparatorIsRoot() ? 30 : 10;
    constexpr int kRunsPerSequence = 10;
    constexpr std::size_t kMostReferences = 5;
    constexpr std::int64_t kTimes[] = {1'000'000, 1'000'001};
    // Earlier than any source's, so that a copy changed at it can't have the size and time that it had.
    constexpr std::int64_t kChangedCopyTime = 999'999;
    const std::string kStems[] = {"tex", "TEX", "COM"};
    const std::string kFolders[] = {"maps", "Maps", "MAPS", "x/maps", "X/Maps"};
    struct Source {
        std::string url;
        std::string path;
        std::string bytes;
        std::int64_t time = 0;
        std::map<std::pair<std::size_t, std::int64_t>, std::string> had;  // bytes by size and time
    };
    std::mt19937 random(56);
    const auto below = [&](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    const auto any_bytes = [&] {
        std::string bytes(below(4) == 0 ? 5 : 4, 'x');
        for (char& c : bytes)
            c = "xy"[below(2)];
        return bytes;
    };
    const auto key = [](std::string_view name) {
        return platform::FileNameKey(KString(name).Lower().View());
    };
    std::vector<KFbxBindingTable*> objects;
    for (std::size_t count = 0; count < kMostReferences; ++count)
        objects.push_back(KFbxBindingTable::CreateInScene(library, ""));
    for (int sequence = 0; sequence < sequences; ++sequence) {
        const test::TempFolder scratch;
        const std::string out = scratch.Path("out");
        library->GetDocumentInfo()->DocumentUrl.Set(scratch.Path("in/a.fbx"));
        const bool relative = below(2) == 0;
        std::vector<Source> sources;
        for (char letter = 'a'; letter < 'e'; ++letter) {
            const auto is_taken = [&](const std::string& path) {
                return std::any_of(sources.begin(), sources.end(), [&](const Source& source) {
                    return platform::FileNameKey(source.path) == platform::FileNameKey(path);
                });
            };
            std::string below_in, path;
            do {
                below_in = (relative ? kFolders[below(5)] : std::string(1, letter)) + "/" + kStems[below(3)] +
                           ".png";
                path = scratch.Path("in/" + below_in);
            } while (is_taken(path));
            sources.push_back({relative ? below_in : path, path, "", 0, {}});
        }
        const std::string users[] = {scratch.Write("user/0.png", any_bytes()),
                                     scratch.Write("user/1.png", any_bytes())};
        // Takes the first time from the one given on at which the source never had other bytes.
        const auto write = [&](Source& source, std::string bytes, std::int64_t time) {
            for (;; ++time) {
                const auto had = source.had.find({bytes.size(), time});
                if (had == source.had.end() || had->second == bytes) break;
            }
            source.bytes = std::move(bytes);
            source.time = time;
            source.had[{source.bytes.size(), time}] = source.bytes;
            platform::WriteWholeFile(source.path, source.bytes);
            KFbxSetFileTime(source.path, source.time);
        };
        for (Source& source : sources) {
            KFbxCreateFolderRecursive(source.path);
            write(source, any_bytes(), kTimes[below(2)]);
        }
        // The names that a copier may have written a copy at.
        std::set<std::string> copied;
        const auto changed_file_time = [&](const std::string& name) {
            return copied.count(key(name)) != 0 ? kChangedCopyTime : kTimes[below(2)];
        };
        const auto below_out = [&](const std::string& path) { return path.substr(out.size() + 1); };
        int moved_aside = 0;
        const auto change = [&] {
            Source& source = sources[below(sources.size())];
            const std::string folder = relative ? out + "/" + kFolders[below(5)] : out;
            std::vector<std::string> files, regular_files;
            for (const platform::FolderEntry& entry :
                 platform::ListFolder(folder).value_or(std::vector<platform::FolderEntry>{})) {
                files.push_back(folder + "/" + entry.name);
                if (entry.kind == platform::FileKind::kRegular) regular_files.push_back(files.back());
            }
            const auto any_of = [&](const std::vector<std::string>& paths) {
                return paths.empty() ? std::string() : paths[below(paths.size())];
            };
            const std::string file = any_of(files);
            const std::string regular_file = any_of(regular_files);
            std::error_code unsupported;
            if (!regular_file.empty()) {
                std::filesystem::permissions(regular_file, std::filesystem::perms::owner_write,
                                             std::filesystem::perm_options::add, unsupported);
            }
            switch (below(10)) {
                case 0: {  // an edit
                    std::string bytes = any_bytes();
                    while (bytes == source.bytes)
                        bytes = any_bytes();
                    write(source, std::move(bytes), kTimes[below(2)]);
                    break;
                }
                case 1:  // touched
                    write(source, source.bytes, source.time == kTimes[0] ? kTimes[1] : kTimes[0]);
                    break;
                case 2:
                    if (!file.empty()) platform::RemoveFile(file);
                    break;
                case 3:
                    if (!regular_file.empty()) {
                        platform::WriteWholeFile(regular_file, any_bytes());
                        KFbxSetFileTime(regular_file, changed_file_time(below_out(regular_file)));
                    }
                    break;
                case 4:
                    if (!regular_file.empty()) EditUnderSizeAndTime(regular_file);
                    break;
                case 5:
                    if (!regular_file.empty()) {
                        std::filesystem::permissions(regular_file,
                                                     std::filesystem::perms::owner_write |
                                                         std::filesystem::perms::group_write |
                                                         std::filesystem::perms::others_write,
                                                     std::filesystem::perm_options::remove, unsupported);
                    }
                    break;
                case 6:  // a link to a user's file or to a source
                    if (!file.empty() && platform::RemoveFile(file)) {
                        const std::string& target = below(2) == 0 ? users[below(2)] : source.path;
                        std::filesystem::create_symlink(target, file, unsupported);
                    }
                    break;
                case 7: platform::Rename(out, scratch.Path("aside" + std::to_string(moved_aside++))); break;
                default: {  // a stranger's file at a name or a numbered form of it, in any case
                    KFbxCreateFolderRecursive(folder + "/");
                    const std::string& stem = kStems[below(3)];
                    const std::size_t number = below(3);
                    const std::string stranger =
                        folder + "/" + stem +
                        (number == 0 ? "" : std::to_string(number + (stem == "COM" ? 9 : 0))) + ".png";
                    if (!platform::GetStatus(stranger, platform::Links::kDoNotFollow)) {
                        platform::WriteWholeFile(stranger, any_bytes());
                        KFbxSetFileTime(stranger, changed_file_time(below_out(stranger)));
                    }
                }
            }
        };
        // Each reference reads its own source's bytes, and nothing changed but for new files in the output;
        // answers the entries now.
        const auto expect_sound = [&](std::size_t object, const std::vector<std::size_t>& references,
                                      const std::map<std::string, std::string>& before) {
            const KString value = objects[object]->DescAbsoluteURL.Get();
            std::string_view rest = value;
            for (const std::size_t index : references) {
                const std::string name(ascii::TakeToken(rest, "|"));
                EXPECT_TRUE(IsPlainFileName(KFbxExtractFileName(name))) << name;
                EXPECT_TRUE(KFbxHasExtension(platform::StoredFileName(name), "png")) << name;
                EXPECT_EQ(scratch.Read("out/" + name), sources[index].bytes) << name;
            }
            const std::map<std::string, std::string> after = EntriesBelow(scratch.Path());
            for (const auto& [path, entry] : before) {
                const auto now = after.find(path);
                EXPECT_EQ(now == after.end() ? "nothing" : now->second, entry) << path;
            }
            for (const auto& [path, entry] : after) {
                if (before.count(path) != 0) continue;
                const bool new_copy = path.starts_with("out/") && entry.starts_with("file of ");
                EXPECT_TRUE(path == "out" || new_copy || (path.starts_with("out/") && entry == "folder"))
                    << path << ": " << entry;
                if (new_copy) copied.insert(key(path.substr(4)));
            }
            return after;
        };
        for (int run = 0; run < kRunsPerSequence; ++run) {
            SCOPED_TRACE("sequence " + std::to_string(sequence) + ", run " + std::to_string(run));
            for (std::size_t count = below(4); count > 0; --count)
                change();
            // The references of each object.
            std::vector<std::vector<std::size_t>> references(1);
            for (std::size_t count = 1 + below(kMostReferences); count > 0; --count) {
                if (!references.back().empty() && below(3) == 0) references.emplace_back();
                references.back().push_back(below(sources.size()));
            }
            std::vector<std::string> urls;
            for (const std::vector<std::size_t>& object : references) {
                KString joined;
                for (const std::size_t index : object) {
                    const std::string& path = sources[index].url;
                    std::string spelled = path;
                    const std::string other =
                        below(2) == 0 ? path + "." : path.substr(0, path.size() - 3) + "PNG";
                    if (platform::FileNameKey(other) == platform::FileNameKey(path)) spelled = other;
                    joined += (joined.IsEmpty() ? "" : "|") + spelled;
                }
                urls.emplace_back(joined.View());
            }
            if (below(4) == 0) copier = Make<KFbxProcessorXRefCopy>();
            copier->OutputDirectory.Set(out);
            copier->ForceCopy.Set(below(2) == 0);
            copier->CopyFileTimes.Set(below(2) == 0);
            const bool changes_between = below(3) == 0;
            const auto process = [&](bool with_changes) {
                std::map<std::string, std::string> before = EntriesBelow(scratch.Path());
                ASSERT_TRUE(copier->BeginProcess());
                for (std::size_t object = 0; object < references.size(); ++object) {
                    if (with_changes && object > 0) {
                        change();
                        before = EntriesBelow(scratch.Path());
                    }
                    objects[object]->DescAbsoluteURL.Set(urls[object]);
                    copier->ProcessObject(*objects[object]);
                    before = expect_sound(object, references[object], before);
                }
            };
            process(changes_between);
            if (changes_between) continue;
            const std::map<std::string, std::string> left = EntriesBelow(scratch.Path());
            process(false);
            EXPECT_EQ(EntriesBelow(scratch.Path()), left) << "run again";
        }
        for (const auto& [path, entry] : EntriesBelow(scratch.Path()))
            platform::AllowRemoval(scratch.Path(path));
    }
}

// Another process that shares the output folder, as a thread of the test's: once `ready` holds, it calls
// `act` until `act` answers that it is done or the racer goes.
class Racer {
public:
    Racer(std::function<bool()> ready, std::function<bool()> act)
        : thread_([this, ready = std::move(ready), act = std::move(act)] {
              while (!stopped_ && !ready()) {
              }
              while (!stopped_ && act()) {
              }
          }) {}
    ~Racer() {
        stopped_ = true;
        thread_.join();
    }
    Racer(const Racer&) = delete;
    Racer& operator=(const Racer&) = delete;

private:
    std::atomic<bool> stopped_{false};
    std::thread thread_;
};

// Puts the file at `from` in place of whatever lies at `to`. Where the system won't replace a file that is
// open, as Windows won't, the file there is moved aside first, which it allows.
bool PutInPlace(const std::string& from, const std::string& to, const std::string& aside) {
    return platform::Rename(from, to) || (platform::Rename(to, aside) && platform::Rename(from, to));
}

// As many as the variable asks for, where it is set.
int SequencesAsked(const char* variable, int otherwise) {
    const char* const asked = std::getenv(variable);
    return asked ? std::max(1, std::atoi(asked)) : otherwise;
}

// A file renamed over a new copy while it is written, a source edited while it is copied and a file swapped
// for a stranger's while it is compared with the source are never taken for the copy or for the source: once
// the racer is done, the run's next reference to the source, and a later run's without force, read the
// source's bytes as they are then. The racer acts once a quarter of the copy shows at its name or, for a
// comparison, at a moment drawn from the time that the same reference takes undisturbed, so that a round may
// find the comparison over or not begun, but hardly every round. The file compared is put at the next number
// once a namesake's copy took the name itself, so that the run meets it only as it numbers the source's copy,
// and reads nothing else before it compares it.
TEST_F(ProcessorTest, FileSwappedOrEditedWhileItIsReadIsNeverTakenForTheCopyOrTheSource) {
    enum class Race { kRenamedOverTheCopy, kSourceEdited, kSwappedWhileCompared };
    struct Case {
        const char* what;
        Race race;
        std::size_t bytes;  // a copy of several blocks, that a racer can come upon half written
        int rounds;
    };
    const Case cases[] = {
        {"a file renamed over a new copy while it is written", Race::kRenamedOverTheCopy, 2 << 20, 3},
        {"a source edited while it is copied", Race::kSourceEdited, 2 << 20, 3},
        {"a file swapped while it is compared", Race::kSwappedWhileCompared, 1 << 20, 16},
    };
    // Larger where each look at a file costs several times as much, as on Windows, so that reading the files
    // still takes most of the time.
    const std::size_t scale = platform::LeadingSeparatorIsRoot() ? 1 : 8;
    std::mt19937 random(61);
    for (const Case& c : cases) {
        const bool compared = c.race == Race::kSwappedWhileCompared;
        const std::size_t bytes = c.bytes * scale;
        std::chrono::steady_clock::duration undisturbed{};
        // Round -1 measures the time that a comparison's reference takes undisturbed.
        for (int round = compared ? -1 : 0; round < c.rounds; ++round) {
            SCOPED_TRACE(std::string(c.what) + ", round " + std::to_string(round));
            const test::TempFolder scratch;
            const std::string source = scratch.Write("in/tex.png", std::string(bytes, 'a'));
            const std::string stranger = scratch.Write("stranger/tex.png", std::string(bytes, 's'));
            const std::string target = scratch.Path(compared ? "out/tex1.png" : "out/tex.png");
            auto* processor = Make<KFbxProcessorXRefCopy>();
            processor->OutputDirectory.Set(scratch.Path("out"));
            const auto refer = [&](const std::string& path) {
                KFbxBindingTable* object = KFbxBindingTable::CreateInScene(library, "");
                object->DescAbsoluteURL.Set(path);
                processor->ProcessObject(*object);
                return std::string(object->DescAbsoluteURL.Get().View());
            };
            ASSERT_TRUE(processor->BeginProcess());
            if (compared) {
                ASSERT_EQ(refer(scratch.Write("in/namesake/tex.png", std::string(bytes, 'n'))), "tex.png");
                scratch.Write("out/tex1.png", std::string(bytes, 'a'));
            }
            const auto start = std::chrono::steady_clock::now();
            if (round < 0) {
                refer(source);
                undisturbed = std::chrono::steady_clock::now() - start;
                continue;
            }
            const auto due = start + undisturbed * std::uniform_real_distribution<double>(0, 1)(random);
            // A copy a quarter written holds what its source had at the start, and is far from closed.
            const auto ready = [&] {
                if (compared) return std::chrono::steady_clock::now() >= due;
                const std::optional<platform::FileStatus> written =
                    platform::GetStatus(target, platform::Links::kDoNotFollow);
                return written && written->size >= bytes / 4;
            };
            const auto act = [&] {
                if (c.race != Race::kSourceEdited)
                    return !PutInPlace(stranger, target, scratch.Path("aside"));
                platform::File file = platform::OpenFile(source, "r+b");
                const bool edited = file && std::fputs("edited", file.get()) >= 0 &&
                                    platform::CloseChecked(std::move(file)) &&
                                    KFbxSetFileTime(source, 1'000'000);
                return !edited;
            };
            {
                const Racer racer(ready, act);
                refer(source);
            }
            const std::string now = platform::ReadWholeFile(source).value_or("");
            const auto expect_source_bytes = [&](const std::string& name) {
                ASSERT_TRUE(KFbxIsRelativePath(name)) << name;
                EXPECT_TRUE(scratch.Read("out/" + name) == now) << name;
            };
            expect_source_bytes(refer(source));
            processor->ForceCopy.Set(false);
            ASSERT_TRUE(processor->BeginProcess());
            expect_source_bytes(refer(source));
        }
    }
}

// A racer that takes each new copy away from its name before the copier looks at it again, as another process
// that shares the output folder may, costs a reference a few names and then fails it, rather than having copy
// after copy written for as long as the racer goes on while the host waits.
TEST_F(ProcessorTest, ReferenceWhoseNewCopiesAreTakenAwayFailsAfterAFewNames) {
    constexpr int kRacersTakes = 64;  // far more than a reference may lose
    const std::string source = folder.Write("in/tex.png", std::string(4 << 20, 'a'));
    const std::string out = folder.Path("out");
    platform::MakeFolder(folder.Path("racer"));
    int written = 0;
    copier->SetNewCopyHandler([&](const KString&) { ++written; });
    urls.Set(source);
    ASSERT_TRUE(copier->BeginProcess());
    {
        int taken = 0;
        const Racer racer([] { return true; },
                          [&] {
                              for (const platform::FolderEntry& entry :
                                   platform::ListFolder(out).value_or(std::vector<platform::FolderEntry>{})) {
                                  const std::string aside = folder.Path("racer/" + std::to_string(taken));
                                  if (platform::Rename(out + "/" + entry.name, aside)) {
                                      platform::RemoveFile(aside);
                                      ++taken;
                                  }
                              }
                              return taken < kRacersTakes;
                          });
        copier->ProcessObject(*table);
    }
    EXPECT_LT(written, kRacersTakes / 4);
    // The racer may still take the copy that the reference was given before it stops; a copy that stays holds
    // the source's bytes.
    const KString value = urls.Get();
    const std::string copy = "out/" + std::string(value.View());
    if (value != KString(source) && platform::IsRegularFile(folder.Path(copy))) {
        EXPECT_EQ(folder.Read(copy), folder.Read("in/tex.png"));
    }
}

// A folder of the output replaced by a link to a user's folder, before the run or once a copy's name is
// chosen, and the output folder itself once the run has begun, lead elsewhere: no file there is taken for a
// copy, though it holds the source's bytes, and no copy is written there, so the reference fails and the
// user's folder stays as it was. The host would read whatever the user writes there next.
TEST_F(ProcessorTest, FolderOfTheOutputReplacedByALinkServesNoCopy) {
    struct Case {
        const char* what;
        const char* folder;
        bool once_named;  // replaced once the copy's name is chosen, rather than before the run
    };
    const Case cases[] = {
        {"a folder of the output, before the run", "out/maps", false},
        {"a folder of the output, once the name is chosen", "out/maps", true},
        {"the output folder, once the name is chosen", "out", true},
    };
    struct Log : KFbxMessageListener {
        void Receive(const KFbxMessage&) override { ++failures; }
        int failures = 0;
    };
    for (const bool force : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (force ? ", forced" : ""));
            const test::TempFolder scratch;
            library->GetDocumentInfo()->DocumentUrl.Set(scratch.Path("in/a.fbx"));
            scratch.Write("in/maps/tex.png", "aaaa");
            for (const char* name : {"tex.png", "tex1.png", "maps/tex.png", "maps/tex1.png"})
                scratch.Write(std::string("user/") + name, "aaaa");
            const std::string link = scratch.Path(c.folder);
            const std::string target = scratch.Path(c.folder == std::string("out") ? "user" : "user/maps");
            std::error_code unsupported;
            const auto replace = [&] {
                platform::Rename(link, scratch.Path("aside"));
                std::filesystem::create_directory_symlink(target, link, unsupported);
            };
            copier->OutputDirectory.Set(scratch.Path("out"));
            copier->ForceCopy.Set(force);
            bool asked = false;
            copier->SetNewCopyHandler([&](const KString&) {
                if (c.once_named && !std::exchange(asked, true)) replace();
            });
            Log log;
            manager->GetMessageEmitter()->AddListener(&log);
            const std::map<std::string, std::string> users = EntriesBelow(scratch.Path("user"));
            ASSERT_TRUE(copier->BeginProcess());
            if (!c.once_named) replace();
            urls.Set("maps/tex.png");
            copier->ProcessObject(*table);
            manager->GetMessageEmitter()->RemoveListener(&log);
            copier->SetNewCopyHandler(nullptr);
            if (unsupported) continue;  // the system makes no such links here

            EXPECT_EQ(urls.Get(), "maps/tex.png");
            EXPECT_EQ(log.failures, 1);
            EXPECT_EQ(EntriesBelow(scratch.Path("user")), users);
        }
    }
}

// An empty source's copy is a copy as any other, and a link to a user's empty file or a second name of it,
// put where the copy lay, is never taken for the copy, in the run or in a later one: the host would read
// whatever the user writes there next.
TEST_F(ProcessorTest, EmptySourceIsCopiedAndNoLinkToAUsersFileTakesItsCopysPlace) {
    const std::pair<const char*, bool> kinds[] = {{"link", false}, {"second name", true}};
    for (const bool force : {true, false}) {
        for (const auto& [what, hard] : kinds) {
            SCOPED_TRACE(std::string(what) + (force ? ", forced" : ""));
            const test::TempFolder scratch;
            const std::string source = scratch.Write("in/tex.png", "");
            KFbxSetFileTime(source, 1'000'000);
            const std::string user = scratch.Write("user/tex.png", "");
            const std::string copy = scratch.Path("out/tex.png");
            copier->OutputDirectory.Set(scratch.Path("out"));
            copier->ForceCopy.Set(force);
            const auto refer = [&] {
                KFbxBindingTable* object = KFbxBindingTable::CreateInScene(library, "");
                object->DescAbsoluteURL.Set(source);
                copier->ProcessObject(*object);
                return std::string(object->DescAbsoluteURL.Get().View());
            };
            ASSERT_TRUE(copier->BeginProcess());
            EXPECT_EQ(refer(), "tex.png");
            EXPECT_TRUE(scratch.Has("out/tex.png"));
            EXPECT_EQ(KFbxGetFileTime(copy), 1'000'000);

            platform::RemoveFile(copy);
            std::error_code unsupported;
            hard ? std::filesystem::create_hard_link(user, copy, unsupported)
                 : std::filesystem::create_symlink(user, copy, unsupported);
            if (unsupported) continue;  // the system makes no such links here
            std::vector<std::string> names{refer()};
            ASSERT_TRUE(copier->BeginProcess());
            names.push_back(refer());
            platform::WriteWholeFile(user, "later");
            for (const std::string& name : names) {
                EXPECT_NE(name, "tex.png");
                EXPECT_TRUE(scratch.Has("out/" + name)) << name;
                EXPECT_EQ(scratch.Read("out/" + name), "") << name;
            }
        }
    }
}

// Random sequences of runs over namesakes of one size, empty ones among them, while a racer, as another
// process that shares the output folder would, keeps putting strangers' files, files of a source's bytes,
// links to users' files and second names of them at the names that the copier looks at, removing what lies
// there, and editing and replacing the sources. It writes no file of the output folder in place, as whoever
// may only write the folder can't. Users' files hold sources' bytes, so that only their being a user's can
// keep them from serving. No user's file ever changes, and once the racer is done the run hands each
// reference out again, from a regular file of one name with its source's bytes, and so does every later
// run. ZNT_RACED_SEQUENCES asks for another number of sequences.
TEST_F(ProcessorTest, RandomRunsBesideARacerHandOutOnlyTheirSourcesBytes) {
    // Fewer on Windows, where each look at a file costs several times as much.
    const int sequences = SequencesAsked("ZNT_RACED_SEQUENCES", platform::LeadingSeparatorIsRoot() ? 20 : 5);
    constexpr int kRunsPerSequence = 4;
    constexpr std::size_t kSources = 4;
    constexpr std::size_t kMostReferences = 3;
    constexpr std::size_t kSizes[] = {0, 4, 100'000};
    const std::string kNames[] = {"tex.png", "tex1.png", "tex2.png", "tex3.png", "tex4.png"};
    constexpr int kMostPauseMicroseconds = 100;
    std::mt19937 random(61);
    const auto below = [](std::mt19937& from, std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(from);
    };
    std::vector<KFbxBindingTable*> objects, again;
    for (std::size_t count = 0; count < kMostReferences; ++count) {
        objects.push_back(KFbxBindingTable::CreateInScene(library, ""));
        again.push_back(KFbxBindingTable::CreateInScene(library, ""));
    }
    for (int sequence = 0; sequence < sequences; ++sequence) {
        const test::TempFolder scratch;
        const std::size_t size = kSizes[below(random, std::size(kSizes))];
        const auto any_bytes = [&](std::mt19937& from) { return std::string(size, "xyz"[below(from, 3)]); };
        std::vector<std::string> sources;
        for (std::size_t index = 0; index < kSources; ++index) {
            sources.push_back(scratch.Write("in/" + std::to_string(index) + "/tex.png", any_bytes(random)));
            KFbxSetFileTime(sources.back(), 1'000'000);
        }
        const auto bytes_of = [](const std::string& path) {
            return platform::ReadWholeFile(path).value_or("");
        };
        const std::string users[] = {scratch.Write("user/0.png", bytes_of(sources[0])),
                                     scratch.Write("user/1.png", bytes_of(sources[1]))};
        const std::string user_bytes[] = {bytes_of(users[0]), bytes_of(users[1])};
        platform::MakeFolder(scratch.Path("racer"));
        std::int64_t next_time = 2'000'000;
        int next_temporary = 0;
        // One thing that the racer does.
        const auto race = [&](std::mt19937& from) {
            const std::string name = scratch.Path("out/" + kNames[below(from, std::size(kNames))]);
            const std::string temporary = scratch.Path("racer/" + std::to_string(next_temporary++));
            const auto put = [&] { PutInPlace(temporary, name, temporary + " aside"); };
            const std::string& source = sources[below(from, kSources)];
            const std::string& user = users[below(from, 2)];
            std::error_code unsupported;
            switch (below(from, 7)) {
                case 0:  // a stranger's file
                    if (platform::WriteWholeFile(temporary, std::string(size, 's'))) put();
                    break;
                case 1:  // a file of a source's bytes, as good as a copy
                    if (platform::WriteWholeFile(temporary, bytes_of(source))) put();
                    break;
                case 2:
                    std::filesystem::create_symlink(user, temporary, unsupported);
                    if (!unsupported) put();
                    break;
                case 3:
                    std::filesystem::create_hard_link(user, temporary, unsupported);
                    if (!unsupported) put();
                    break;
                case 4: platform::RemoveFile(name); break;
                case 5:
                    if (platform::File file = platform::OpenFile(source, "r+b")) {
                        const std::string bytes = any_bytes(from);
                        std::fwrite(bytes.data(), 1, bytes.size(), file.get());
                        platform::CloseChecked(std::move(file));
                        KFbxSetFileTime(source, next_time++);
                    }
                    break;
                default:
                    if (platform::WriteWholeFile(temporary, any_bytes(from))) {
                        KFbxSetFileTime(temporary, next_time++);
                        PutInPlace(temporary, source, temporary + " aside");
                    }
            }
        };
        const auto pause = [&](std::mt19937& from) {
            const auto until = std::chrono::steady_clock::now() +
                               std::chrono::microseconds(below(from, kMostPauseMicroseconds));
            while (std::chrono::steady_clock::now() < until) {
            }
        };
        const auto expect_sound = [&](const KFbxBindingTable& object,
                                      const std::vector<std::size_t>& references) {
            const KString value = object.DescAbsoluteURL.Get();
            std::string_view rest = value;
            for (const std::size_t index : references) {
                const std::string name(ascii::TakeToken(rest, "|"));
                ASSERT_TRUE(KFbxIsRelativePath(name)) << name;
                const std::string path = scratch.Path("out/" + name);
                const std::optional<platform::FileStatus> entry =
                    platform::GetStatus(path, platform::Links::kDoNotFollow);
                EXPECT_TRUE(entry && entry->kind == platform::FileKind::kRegular) << name;
                std::error_code unknown;
                EXPECT_EQ(std::filesystem::hard_link_count(path, unknown), 1u) << name;
                EXPECT_TRUE(bytes_of(path) == bytes_of(sources[index])) << name;
            }
        };
        for (int run = 0; run < kRunsPerSequence; ++run) {
            SCOPED_TRACE("sequence " + std::to_string(sequence) + ", run " + std::to_string(run));
            std::vector<std::vector<std::size_t>> references(1 + below(random, kMostReferences));
            for (std::vector<std::size_t>& object : references) {
                for (std::size_t count = 1 + below(random, kMostReferences); count > 0; --count)
                    object.push_back(below(random, kSources));
            }
            if (below(random, 4) == 0) copier = Make<KFbxProcessorXRefCopy>();
            copier->OutputDirectory.Set(scratch.Path("out"));
            copier->ForceCopy.Set(below(random, 2) == 0);
            copier->CopyFileTimes.Set(below(random, 2) == 0);
            ASSERT_TRUE(copier->BeginProcess());
            for (std::size_t object = 0; object < references.size(); ++object) {
                KString joined;
                for (const std::size_t index : references[object])
                    joined += (joined.IsEmpty() ? "" : "|") + sources[index];
                objects[object]->DescAbsoluteURL.Set(joined);
                {
                    std::mt19937 racer_random(random());
                    const Racer racer([] { return true; },
                                      [&] {
                                          race(racer_random);
                                          pause(racer_random);
                                          return true;
                                      });
                    copier->ProcessObject(*objects[object]);
                }
                for (std::size_t user = 0; user < std::size(users); ++user)
                    EXPECT_TRUE(bytes_of(users[user]) == user_bytes[user]) << users[user];
                again[object]->DescAbsoluteURL.Set(joined);
                copier->ProcessObject(*again[object]);
                expect_sound(*again[object], references[object]);
            }
        }
    }
}

// Relative references keep their folders, and folders too may differ only in ASCII case: on a system that
// tells them apart, each unchanged source keeps its copy whatever the order, and a run again adds no file.
TEST_F(ProcessorTest, NamesakesInFoldersOfAnotherCaseKeepTheirCopies) {
    if (platform::FileNameKey("maps") == platform::FileNameKey("Maps")) return;  // one folder here
    const std::pair<const char*, const char*> cases[] = {
        {"Maps/tex.png", "maps/tex.png"},
        {"a/Maps/tex.png", "A/maps/TEX.png"},
    };
    for (const bool force : {true, false}) {
        for (const auto& [first, second] : cases) {
            SCOPED_TRACE(std::string(first) + " and " + second + (force ? ", forced" : ""));
            const test::TempFolder scratch;
            library->GetDocumentInfo()->DocumentUrl.Set(scratch.Path("in/a.fbx"));
            copier->OutputDirectory.Set(scratch.Path("out"));
            copier->ForceCopy.Set(force);
            scratch.Write(std::string("in/") + first, "aaaa");
            scratch.Write(std::string("in/") + second, "bbbb");
            for (const bool swapped : {false, true, false, true}) {
                urls.Set(swapped ? std::string(second) + "|" + first : std::string(first) + "|" + second);
                ASSERT_TRUE(copier->BeginProcess());
                copier->ProcessObject(*table);
                const KString value = urls.Get();
                std::string_view rest = value;
                for (const char* content : swapped ? std::array{"bbbb", "aaaa"} : std::array{"aaaa", "bbbb"})
                    EXPECT_EQ(scratch.Read("out/" + std::string(ascii::TakeToken(rest, "|"))), content);
                std::size_t now = 0;
                for (const auto& [path, entry] : EntriesBelow(scratch.Path("out")))
                    now += entry.starts_with("file of ") ? 1 : 0;
                EXPECT_EQ(now, 2u) << value.CStr();
            }
        }
    }
}

TEST_F(ProcessorTest, FailedCopyIsLoggedAndKeepsItsUrl) {
    struct Log : KFbxMessageListener {
        void Receive(const KFbxMessage& message) override { message.GetField("property", property); }
        KString property;
    } log;
    manager->GetMessageEmitter()->AddListener(&log);
    const std::string blocked = folder.Write("in/blocked.png", "x");
    folder.Write("out/blocked.png/in the way", "x");
    urls.Set(blocked + "|" + folder.Write("in/b.png", "b"));
    copier->ProcessObject(*table);
    EXPECT_EQ(urls.Get(), blocked + "|b.png");
    EXPECT_EQ(log.property, "DescAbsoluteURL");
}

TEST_F(ProcessorTest, UserLibraryCopyLeavesSystemAssetsOut) {
    auto* filter = Make<KFbxProcessorXRefCopyUserLibrary>();
    library->GetDocumentInfo()->RootProperty.FindChild(KFbxLibrary::kSystemLibraryProperty).Set(true);
    const std::string absolute = folder.Write("in/model/system.fx", "x");
    const KFbxBindingTable* instance = table->TypedClone(Make<KFbxLibrary>(), CloneType::kInstance);
    const auto copies = [&](const KFbxBindingTable* object, const std::string& url) {
        object->DescAbsoluteURL.Set(url);
        return filter->ValidPropertyForXRefCopy(*object, object->DescAbsoluteURL);
    };
    EXPECT_FALSE(copies(table, "any.fx"));
    EXPECT_FALSE(copies(instance, "system.fx"));
    EXPECT_TRUE(copies(instance, "own.fx"));
    EXPECT_FALSE(copies(instance, absolute));
    filter->CopyExternalAssets.Set(false);
    EXPECT_FALSE(copies(instance, "own.fx"));
    EXPECT_TRUE(copies(table, "system.fx"));
    filter->CopyAllAssets.Set(true);
    EXPECT_TRUE(copies(instance, absolute));
}

TEST_F(ProcessorTest, IncludesAreCopiedOnceAndRenamedEvenInACycle) {
    urls.Set(folder.Write("in/main.fx",
                          "#include \"lib/x.h\"\n#include \"x.h\"\n#include  <lib/x.h>\n#include <open"));
    folder.Write("in/lib/x.h", "lib #include \"main.fx\"");
    folder.Write("in/x.h", "");
    ASSERT_TRUE(shaders->ProcessObject(*table));

    EXPECT_EQ(folder.Read("out/shaders/main.fx"),
              "#include \"x.h\"\n#include \"x1.h\"\n#include \"x.h\"\n#include <open");
    EXPECT_EQ(folder.Read("out/shaders/x.h"), "lib #include \"main.fx\"");
    std::vector<KString> names;
    for (int index = 0; index < KFbxXRefManager::GetUrlCount(urls); ++index) {
        EXPECT_TRUE(KFbxFileExists(KFbxXRefManager::GetUrl(urls, index)));
        names.push_back(KFbxExtractFileName(KFbxXRefManager::GetUrl(urls, index)));
    }
    EXPECT_THAT(names, ElementsAre("main.fx", "x.h", "x1.h"));
    shaders->Destroy();
    EXPECT_FALSE(platform::IsFolder(folder.Path("out")));
}

TEST_F(ProcessorTest, BadShaderFailsAndLeavesTheTableAlone) {
    for (const std::string& url :
         {std::string(), folder.Path("gone.fx"), folder.Write("a.fx", "#include <gone.h>"),
          folder.Write("b.fx", std::string(limits::kMaxShaderBytes, ' '))}) {
        urls.Set(url);
        EXPECT_FALSE(shaders->ProcessObject(*table)) << url;
        EXPECT_EQ(urls.Get(), url);
    }
    EXPECT_TRUE(shaders->ProcessObject(*library));
}

TEST_F(ProcessorTest, CleanupRemovesOnlyWhatTheProcessorCreated) {
    urls.Set(folder.Write("out/shaders/own.fx", "own"));
    ASSERT_TRUE(shaders->ProcessObject(*table));
    shaders->TypedClone(nullptr, CloneType::kCopy)->Destroy();
    EXPECT_EQ(folder.Read("out/shaders/own1.fx"), "own");
    shaders->Destroy();
    EXPECT_FALSE(folder.Has("out/shaders/own1.fx"));
    EXPECT_EQ(folder.Read("out/shaders/own.fx"), "own");

    shaders = Make<KFbxProcessorShaderDependency>();
    urls.Set(folder.Path("out/shaders/own.fx"));
    ASSERT_TRUE(shaders->ProcessObject(*table));
    const KString temporary = shaders->RootProcessPath.Get();
    EXPECT_TRUE(KFbxFileExists(temporary + "own.fx"));
    shaders->Destroy();
    EXPECT_FALSE(platform::IsFolder(temporary));
}

}  // namespace
}  // namespace zntkit
