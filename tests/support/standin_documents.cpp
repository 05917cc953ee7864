/*
 * Builds the document object by object, in order, so that an object's position in the list is also
 * its index in the document. The caller owns the document returned.
 */
#include "tests/support/standin_documents.h"

#include <gtest/gtest.h>

DocumentHandle MakeDocument(const StandinClient& standin, const std::vector<ObjectSetup>& objects,
                            int current) {
  DocumentHandle document = standin.createDocument();
  if (document == nullptr) {
    ADD_FAILURE() << "the stand-in cannot create a document";
    return nullptr;
  }
  for (size_t i = 0; i < objects.size(); ++i) {
    const ObjectSetup& o = objects[i];
    // A mismatch fails the test but does not stop the setup.
    if (o.selected.size() != o.points.size()) {
      ADD_FAILURE() << "object " << i << ": one selection flag per point";
    }
    const int count = static_cast<int>(o.points.size());
    // Any answer other than i counts as a refusal, and the half-built document is destroyed before
    // returning.
    if (standin.addObject(document, o.points.data(), o.selected.data(), count) != static_cast<int>(i)) {
      ADD_FAILURE() << "the stand-in refused object " << i;
      standin.destroyDocument(document);
      return nullptr;
    }
  }
  standin.setCurrentObject(document, current);
  return document;
}
