#pragma once
// The check a run must pass before its first move, whatever the user's
// check settings: it plays both passes over the real contents of every
// folder, as the file system compares names there, and finds every move that
// would fail or hit something, in the order the run makes its moves (its
// first moves in folders not known to rename without replacing come first:
// firstmoves.h). A run that passes it can only fail through a change made on
// disk meanwhile, or where such a file system refuses one of those first
// moves (which then undoes them and moves nothing else).

#include "engine/run/brzerror.h"
#include "engine/run/movetarget.h"
#include "rules/enumtext.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class RenamePreflight {
public:
    enum class Problem {
        invalidName, // a name that cannot stand on disk
        folderUnavailable, // the folder cannot be opened or listed
        folderNotWritable, // no write and search permission on the folder, or
                           // it is marked append-only or immutable
        sourceMissing, // nothing at the old name
        sourceListedTwice, // the same entry stands for two targets
        nestedTarget, // lies inside another target, or holds one
        temporaryNameTaken, // the first pass would find its destination taken
        destinationTaken, // the second pass would find its destination taken
        folderNotMovable, // a folder its file system cannot rename (an overlay's
                          // lower layer without redirect_dir, or one whose layer
                          // cannot be told there)
    };

    struct Finding {
        qsizetype target = -1; // position in the checked list
        qsizetype index = -1; // the target's `index`
        Problem problem = Problem::invalidName;
        QString message; // for the standard output
        // One sentence for the user, in the user's language, naming the
        // entry or its folder; one about a folder is the same for every
        // target in it.
        QString reason;

        // A taken temporary name is what the first pass would have failed on;
        // everything else means the list was not ready.
        BRZError error() const
        {
            return problem == Problem::temporaryNameTaken ? BRZError::runRename1
                                                          : BRZError::notReadyToRename;
        }
        bool operator==(const Finding &) const = default;
    };

    struct Result {
        QList<Finding> findings; // in target order, then in the order found

        bool ok() const { return findings.isEmpty(); }
        // The findings' sentences for the user, each once, in order.
        QStringList userLines() const;
        // runRename1 when a taken temporary name is among the findings (the
        // first pass would have stopped on it before anything else could
        // show), notReadyToRename for any other finding, none when ok.
        std::optional<BRZError> error() const;
        bool hasProblem(qsizetype target, Problem problem) const;
        // One line per offending target: its old path and every finding.
        QStringList lines(const QList<MoveTarget> &targets) const;
    };

    struct Options {
        // Compare names in every folder as a case-insensitive file system
        // does, also where the folder is not detected as one.
        bool assumeCaseInsensitive = false;
        // Write the lines of the findings to the standard output.
        bool print = true;
        // Gives a descriptor of its own (O_PATH) for a folder, by its cleaned
        // path, or minus the errno value: the run checks the very folders it
        // has opened for its moves. Unset: the folders are opened by path.
        std::function<int(const QString &path)> openFolder;
    };

    static Result check(const QList<MoveTarget> &targets, const Options &options);
    static Result check(const QList<MoveTarget> &targets) { return check(targets, Options()); }

    // Whether `name` can be written as one entry name: not empty, not "." or
    // "..", no "/" or NUL, valid UTF-16, at most 255 bytes in UTF-8.
    static bool isValidName(const QString &name, QString *why = nullptr);

    // Whether names in the folder (open descriptor) compare ignoring case.
    static bool isCaseInsensitiveFolder(int fd);

    static QString problemName(Problem problem);
    static std::optional<Problem> problemFromName(const QString &name);
};

template <> struct EnumTextTable<RenamePreflight::Problem> {
    static constexpr std::array<const char16_t *, 9> names {
        u"invalidName",
        u"folderUnavailable",
        u"folderNotWritable",
        u"sourceMissing",
        u"sourceListedTwice",
        u"nestedTarget",
        u"temporaryNameTaken",
        u"destinationTaken",
        u"folderNotMovable",
    };
};
