// What the Z: programs share: listing a directory, removing a tree without ever following a link, and switch parsing.

#include "dos.h"
#include "doscommon.h"
#include "zprogs.h"

// Lists, removes and parses for the other programs, keeping no state between calls. Removal is a
// mutual recursion: removetree clears a folder through emptydir, which hands subfolders back to
// removetree and plain files to removefile. Because listdir returns a finished copy of the
// entries, the tree can be deleted while that list is walked. An empty list means either an empty
// directory or a failed search.
std::vector<Entry> listdir(const std::string &dir)
{
    std::vector<Entry> out;
    SearchRec s;
    if (dosfindfirst(joinpath(dir, "*.*").c_str(), FA_ANYFILE & ~FA_VOLUMEID, s) != DOSE_OK) return out;
    do {
        std::string name = s.Name;
        if (name == "." || name == "..") continue;
        out.push_back({name, s.Attr, s.Size, s.IsLink != 0});
    } while (dosfindnext(s) == DOSE_OK);
    dosfindclose(s);
    return out;
}

int removefile(const std::string &path)
{
    int attr = 0;
    // Read-only is cleared before the delete; a link skips this step, so its attributes are
    // neither read nor changed here.
    if (!isdoslink(path) && dosgetattr(path.c_str(), &attr) == DOSE_OK && (attr & FA_READONLY))
        dossetattr(path.c_str(), attr & ~FA_READONLY);
    return dosdelete(path.c_str());
}

int emptydir(const std::string &dir)
{
    int first = DOSE_OK;
    for (const Entry &e : listdir(dir)) {
        std::string path = joinpath(dir, e.Name);
        int rc;
        // A link is removed as an entry of its own kind, directory or file, and its contents are
        // not visited.
        if (e.IsLink) rc = (e.Attr & FA_DIRECTORY) ? dosrmdir(path.c_str()) : dosdelete(path.c_str());
        else if (e.Attr & FA_DIRECTORY) rc = removetree(path);
        else rc = removefile(path);
        // The first failure is kept while the loop goes on, so one stubborn file does not stop the
        // rest from being removed.
        if (first == DOSE_OK) first = rc;
    }
    return first;
}

int removetree(const std::string &dir)
{
    if (isdoslink(dir)) return dosrmdir(dir.c_str());   // the link goes, never its target
    // a read-only folder cannot give up its entries: it loses the attribute first
    int attr = 0;
    if (dosgetattr(dir.c_str(), &attr) == DOSE_OK && (attr & FA_READONLY))
        dossetattr(dir.c_str(), attr & ~FA_READONLY);
    int rc = emptydir(dir);
    int rd = dosrmdir(dir.c_str());
    // An error from the contents wins over the one from dosrmdir, which would merely follow from
    // the folder not being empty.
    return rc != DOSE_OK ? rc : rd;
}

bool hasswitch(const Words &w, const std::string &sw)
{
    for (const std::string &x : w)
        if (upcase(x) == sw) return true;
    return false;
}

std::string switchvalue(const Words &w, const std::string &prefix)
{
    for (const std::string &x : w) {
        std::string u = upcase(x);
        // The prefix must be given in upper case and something must follow it: with "/D:", the
        // word "/d:Ab" yields "Ab" in its typed case, while a bare "/D:" yields the same empty
        // string as no switch at all.
        if (u.size() > prefix.size() && u.compare(0, prefix.size(), prefix) == 0)
            return x.substr(prefix.size());
    }
    return "";
}

bool checkswitches(const Words &w, const std::vector<std::string> &allowed)
{
    for (const std::string &x : w) {
        if (!isswitch(x)) continue;
        std::string u = upcase(x);
        bool ok = false;
        for (const std::string &a : allowed) {
            // An allowed name ending in a colon also accepts a value, so "/D:" admits "/D:5" but
            // not "/D". Names in the list must not be empty, since back() needs a character.
            if (u == a || (a.back() == ':' && u.compare(0, a.size(), a) == 0 && u.size() > a.size())) ok = true;
        }
        if (!ok) {
            sayline("Invalid switch - " + u);
            return false;
        }
    }
    return true;
}

Words plainwords(const Words &w)
{
    Words out;
    for (const std::string &x : w)
        if (!isswitch(x)) out.push_back(x);
    return out;
}

bool confirmoverwrite(const Words &w)
{
    // /-Y wins even beside /Y; /Y in turn overrides a /-Y found in COPYCMD.
    return hasswitch(w, "/-Y") ||
           (!hasswitch(w, "/Y") && upcase(dosgetenv("COPYCMD")).find("/-Y") != std::string::npos);
}
