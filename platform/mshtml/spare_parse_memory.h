#pragma once
// The arena chunks a thread keeps from its finished page parses for its next
// one (html_tree_gumbo.cpp).
namespace quorla {

// Frees the calling thread's kept chunks; its next parse allocates afresh.
void ReleaseSpareParseChunks();

}  // namespace quorla
